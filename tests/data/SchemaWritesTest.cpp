#include "data/SchemaWrites.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

QSet<QString> set(const QStringList& tables)
{
    return {tables.cbegin(), tables.cend()};
}

// What the year's triggers and procedures write is read from its schema,
// down every call and trigger they reach.
TEST(SchemaWritesTest, TheYearsTriggersAndProceduresWritesAreReadFromItsSchema)
{
    const SchemaWrites& year = SchemaWrites::Year();
    EXPECT_EQ(set(year.ByTriggersOf("eleve")), set({"classe"}));
    EXPECT_EQ(set(year.ByTriggersOf("tranche_eleve")), set({"solde_eleve_frais", "verse_tranche_eleve"}));
    EXPECT_EQ(set(year.ByTriggersOf("Recu")), set({"solde_eleve_frais", "verse_tranche_eleve"}));
    EXPECT_TRUE(year.ByTriggersOf("salle").isEmpty());
    EXPECT_EQ(set(year.ByProcedure("numeroter_recu")),
              set({"compteur_recu", "recu", "recu_frais", "versement", "journal", "solde_eleve_frais",
                   "verse_tranche_eleve"}));
    EXPECT_EQ(set(year.ByProcedure("enregistrer_paiement")),
              set({"compteur_recu", "recu", "recu_frais", "versement", "journal", "eleve", "classe",
                   "solde_eleve_frais", "verse_tranche_eleve"}));
    EXPECT_TRUE(year.ByProcedure("inconnue").isEmpty());
    // Its functions only read.
    EXPECT_TRUE(year.WritingFunctions().isEmpty());
}

// A function that writes is found as such, through the procedures it calls
// and the triggers of what it writes; a REPLACE() or an ON DUPLICATE KEY
// UPDATE, a text or a comment naming a table writes nothing.
TEST(SchemaWritesTest, AFunctionThatWritesIsFoundWithItsTables)
{
    const SchemaWrites schema(QStringLiteral(
        "CREATE TABLE a (x INT);\n"
        "DELIMITER //\n"
        "CREATE PROCEDURE noter(p INT) MODIFIES SQL DATA\n"
        "INSERT INTO journal (libelle) VALUES (REPLACE('UPDATE droits; x', 'x', p))\n"
        "  ON DUPLICATE KEY UPDATE libelle = 'y'//\n"
        "CREATE FUNCTION compter() RETURNS INT MODIFIES SQL DATA\n"
        "BEGIN\n"
        "  -- DELETE FROM frais\n"
        "  CALL noter(1);\n"
        "  UPDATE `compteur` SET n = n + 1;\n"
        "  RETURN (SELECT n FROM compteur FOR UPDATE);\n"
        "END//\n"
        "CREATE FUNCTION lire() RETURNS INT READS SQL DATA RETURN (SELECT 1)//\n"
        "CREATE TRIGGER compteur_trace AFTER UPDATE ON compteur FOR EACH ROW\n"
        "DELETE FROM trace WHERE n = OLD.n//\n"
        "DELIMITER ;\n"));
    const QHash<QString, QStringList> writing = schema.WritingFunctions();
    EXPECT_EQ(writing.keys(), QStringList{"compter"});
    EXPECT_EQ(set(writing.value("compter")), set({"journal", "compteur", "trace"}));
}

} // namespace
