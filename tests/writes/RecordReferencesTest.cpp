/*
 * Checks the table of record references two ways: against the foreign-key comments of the year
 * schema, and against what each form's deletion does. The schema test parses db/year.sql and
 * compares its "-- record.key" columns with RecordReferences::All() as strings. The fixture loads
 * a school plus one unnamed record per deletable kind. It then inserts rows naming that record, or
 * rows taken along with it down a chain, and runs the form's own deletion. Each attempt needs a
 * fresh loadRecords(), because a deletion or a naming insert changes the database the next attempt
 * would read.
 */
#include "data/UserSession.h"
#include "data/writes/RecordReferences.h"
#include "data/writes/WriteCatalogue.h"
#include "expenses/CategoriesCharge.h"
#include "expenses/Charges.h"
#include "fees/setup/CatalogueFrais.h"
#include "fees/setup/GestionMotifReduction.h"
#include "shell/structure/ManageBanque.h"
#include "shell/structure/ManageClasse.h"
#include "shell/structure/ManageExamen.h"
#include "shell/structure/ManageLangue.h"
#include "shell/structure/ManageNiveau.h"
#include "shell/structure/ManageSalle.h"
#include "shell/structure/ManageSection.h"
#include "shell/structure/ManageSerie.h"
#include "support/DatabaseTest.h"
#include "support/WriteFixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <map>

namespace {

// Builds the string both sets are compared by, e.g. line("classe", "niv", "niveau", "code") gives
// "classe.niv -> niveau.code".
QString line(const QString& table, const QString& column, const QString& record, const QString& key)
{
    return table + "." + column + " -> " + record + "." + key;
}

// Every column the schema comments as holding another record's key
// ("-- niveau.code") is known to the table of references, and nothing else.
TEST(RecordReferencesSchemaTest, TheTableOfReferencesIsTheSchemasOwn)
{
    // The schema is read from the source tree the macro names, so an unreadable file stops this
    // test at once rather than comparing an empty set.
    QFile schema(QStringLiteral(ORVANE_SOURCE_DIR) + "/db/year.sql");
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly | QIODevice::Text));
    // A CREATE TABLE line sets the table that the column lines after it belong to.
    const QRegularExpression createTable(R"(^CREATE TABLE (\w+))");
    // Matches an indented column, backquoted or not, whose trailing comment has the form "--
    // record.key". Only lowercase letters and underscores are accepted there, so a comment with
    // capitals or digits is not counted as a reference.
    const QRegularExpression namingColumn(R"(^\s+`?(\w+)`?\s.*--\s*([a-z_]+)\.([a-z_]+))");
    QSet<QString> commented;
    QString table;
    // The current table is carried from line to line, so a commented column before any CREATE
    // TABLE would be recorded under an empty table name.
    for (const QString& text : QString::fromUtf8(schema.readAll()).split('\n')) {
        if (const auto created = createTable.match(text); created.hasMatch())
            table = created.captured(1);
        else if (const auto naming = namingColumn.match(text); naming.hasMatch())
            commented.insert(line(table, naming.captured(1), naming.captured(2), naming.captured(3)));
    }
    QSet<QString> known;
    for (const RecordReference& reference : RecordReferences::All())
        known.insert(line(reference.table, reference.column, reference.record, reference.key));
    // The difference is taken both ways, so a failure shows on which side the extra reference
    // lies.
    EXPECT_EQ(commented - known, QSet<QString>()) << "commented in the schema, unknown to the table";
    EXPECT_EQ(known - commented, QSet<QString>()) << "in the table, not commented in the schema";
}

// The records whose deletion the program offers from a form, each deleted
// while a row names it: nothing deleted, and the user told why.
class DeletionWhileNamedTest : public DatabaseTest {
protected:
    // One record a form can delete: the value bound into a naming row's `?`, the form's deletion,
    // and a count query that must still give 1 after a refusal.
    struct Deletable {
        QVariant key;
        // Every deletion closure below turns its form's result into this one shape, so both tests
        // treat all the forms alike.
        std::function<QString()> remove;  // the refusal, empty when deleted
        QString exists;                   // a count of the record's rows
    };

    // The clerk's desk holding every right of the catalogue.
    static UserSession desk()
    {
        // Starts from the fixture desk, then replaces its rights with the union of every catalogue
        // entry's rights, with duplicates removed. loadRecords grants the same list to the clerk's
        // account, so the session's rights and the stored rights agree.
        UserSession session = WriteFixtures::Desk(QString());
        session.Droits.clear();
        for (const WriteEntry& entry : WriteCatalogue::Entries())
            session.Droits += entry.rights;
        session.Droits.removeDuplicates();
        return session;
    }

    // A form's refusal that says no more than "refused".
    static QString refusedUnless(bool deleted) { return deleted ? QString() : QString("refusé"); }

    // Each deleted from its list, as the list shows it then.
    std::map<QString, Deletable> deletables()
    {
        using WriteFixtures::AsListed;
        // Copied into a local so the closures below can capture it by value.
        const QString clerk = WriteFixtures::Clerk;
        return {
            {"niveau",
             {"3E",
              [] {
                  // Each form finds its record through AsListed on its own list, so the deletion
                  // works on the row as that list shows it.
                  const ManageNiveau niveaux(WriteFixtures::Clerk);
                  const auto refusal =
                      niveaux.Delete(AsListed(niveaux.List({}, {}, "nom", "asc"), "code", "3E", ManageNiveau::Listed));
                  // StillNamed becomes the form's own message for "3E" and None becomes empty. Any
                  // other refusal becomes a generic non-empty text, so a test never mistakes it
                  // for success.
                  return refusal == ManageNiveau::DeleteRefusal::StillNamed ? ManageNiveau::NamedRefusal("3E")
                         : refusal == ManageNiveau::DeleteRefusal::None    ? QString()
                                                                           : QString("refus du niveau");
              },
              "SELECT COUNT(*) FROM niveau WHERE code = '3E'"}},
            {"examens",
             {7,
              [clerk] {
                  // This form's Delete already returns the refusal text, so it needs no mapping.
                  return ManageExamen(clerk).Delete(AsListed(ManageExamen().List(), "num", 7, ManageExamen::Listed));
              },
              "SELECT COUNT(*) FROM examens WHERE num = 7"}},
            {"series",
             {8,
              [clerk] {
                  return ManageSerie(clerk).Delete(AsListed(ManageSerie().List(), "num", 8, ManageSerie::Listed));
              },
              "SELECT COUNT(*) FROM series WHERE num = 8"}},
            {"langue",
             {5,
              [] {
                  // Both the form and its list are built from desk(), a session holding every
                  // right of the catalogue.
                  return ManageLangue(desk()).Delete(
                      AsListed(ManageLangue(desk()).List(), "id", 5, ManageLangue::Listed));
              },
              "SELECT COUNT(*) FROM langue WHERE id = 5"}},
            {"section",
             {5,
              [] {
                  return ManageSection(desk()).Delete(
                      AsListed(ManageSection(desk()).List(), "id", 5, ManageSection::Listed));
              },
              "SELECT COUNT(*) FROM section WHERE id = 5"}},
            {"classe",
             {"6EZ",
              [clerk] {
                  // The class list is asked for by code with every other filter empty, so 6EZ is
                  // in it.
                  return ManageClasse(clerk).Delete(AsListed(ManageClasse().List(ManageClasse::Critere::Code, {}, {}, {}, {}),
                                                             "code", "6EZ", ManageClasse::Listed));
              },
              "SELECT COUNT(*) FROM classe WHERE code = '6EZ'"}},
            {"salle",
             {5,
              [clerk] {
                  // Delete returns a refusal kind here; only None counts as deleted.
                  return refusedUnless(ManageSalle(clerk).Delete(AsListed(ManageSalle().List({}, "nom", "asc"), "id", 5,
                                                                         ManageSalle::Listed))
                                       == ManageSalle::DeleteRefusal::None);
              },
              "SELECT COUNT(*) FROM salle WHERE id = 5"}},
            {"frais",
             {5,
              [clerk] {
                  // Supprimer's result is passed straight to refusedUnless, so it is the
                  // deleted-or-not flag.
                  return refusedUnless(CatalogueFrais::Supprimer(
                      clerk, AsListed(CatalogueFrais::ListeFrais(), "id", 5, CatalogueFrais::CommeListe)));
              },
              "SELECT COUNT(*) FROM frais WHERE id = 5"}},
            {"banque",
             {5,
              [clerk] {
                  // Statut::Tout lists banks of every status, so bank 5 is found whatever its
                  // status.
                  return refusedUnless(ManageBanque(clerk).Delete(AsListed(ManageBanque().List(ManageBanque::Statut::Tout),
                                                                           "id", 5, ManageBanque::Listed))
                                       == ManageBanque::DeleteRefusal::None);
              },
              "SELECT COUNT(*) FROM banque WHERE id = 5"}},
            {"motif_reduction",
             {5,
              [] {
                  // The list's key column is id_motifReduction, while the existence query uses id.
                  return refusedUnless(GestionMotifReduction::Supprimer(
                      AsListed(GestionMotifReduction::Liste({}), "id_motifReduction", 5, GestionMotifReduction::CommeListe),
                      desk()));
              },
              "SELECT COUNT(*) FROM motif_reduction WHERE id = 5"}},
            {"catcharge",
             {5,
              [] {
                  return refusedUnless(CategoriesCharge::Supprimer(
                      desk(), AsListed(CategoriesCharge::Liste({}, {}), "id", 5, CategoriesCharge::CommeListe)));
              },
              "SELECT COUNT(*) FROM catcharge WHERE id = 5"}},
            {"charge",
             {5,
              [] {
                  return refusedUnless(
                      Charges::Supprimer(desk(), AsListed(Charges::Liste({}, "C.lib", "asc"), "id_charge", 5,
                                                          Charges::CommeListe)));
              },
              "SELECT COUNT(*) FROM charge WHERE id = 5"}},
        };
    }

    // A row naming the record, per naming column; a reference added to the
    // table for a deletable record without its row here fails the test.
    const std::map<QString, QString> namingRows{
        {"classe.niv", "INSERT INTO classe (code, lib, niv) VALUES ('3EA', '3EA', ?)"},
        {"frais_niveau.code_niveau", "INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (1, ?)"},
        {"niveau.examen", "UPDATE niveau SET examen = ? WHERE code = '6E'"},
        {"eleve_examen.num_examen", "INSERT INTO eleve_examen (mat_eleve, num_examen) VALUES ('E001', ?)"},
        {"classe.serie", "UPDATE classe SET serie = ? WHERE code = '6EA'"},
        {"examens_series.num_serie", "INSERT INTO examens_series (num_examen, num_serie) VALUES (99, ?)"},
        {"eleve_examen.num_serie", "INSERT INTO eleve_examen (mat_eleve, num_serie) VALUES ('E001', ?)"},
        {"section.id_langue", "INSERT INTO section (code, libelle, id_langue) VALUES ('EN', 'Anglophone', ?)"},
        {"classe.id_langue", "UPDATE classe SET id_langue = ? WHERE code = '6EA'"},
        {"niveau.id_section", "INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('4E', 'Quatrième', 3, ?)"},
        {"eleve.idclasse", "INSERT INTO eleve (mat, idclasse) VALUES ('E009', ?)"},
        {"classe.id_salle", "UPDATE classe SET id_salle = ? WHERE code = '6EA'"},
        {"classe_lecon.id_salle", "INSERT INTO classe_lecon (code_classe, id_salle) VALUES ('6EA', ?)"},
        {"frais_niveau.id_frais", "INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (?, '6E')"},
        {"reduction_frais.id_frais", "INSERT INTO reduction_frais (id_frais, mat_eleve, montant) VALUES (?, 'E001', 100)"},
        {"recu.id_banque", "INSERT INTO recu (numero, mat_eleve, montant_du_versement, `date`, heure, "
                           "login_utilisateur, id_banque) VALUES ('09002/12', 'E001', 100, '2011-09-03', '08:00:00', "
                           "'caisse2', ?)"},
        {"reduction_frais.id_motif",
         "INSERT INTO reduction_frais (id_frais, mat_eleve, montant, id_motif) VALUES (1, 'E001', 100, ?)"},
        {"charge.id_categorie", "INSERT INTO charge (lib, id_categorie) VALUES ('Balais', ?)"},
        {"lignedepense.id_charge", "INSERT INTO lignedepense (id_charge, id_depense, mtant) VALUES (?, 1, 100)"},
        // Naming a row that goes with the record: an instalment of the fee, a test of the class.
        {"tranche_eleve.id_tranche", "INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) VALUES ('E001', ?, 100)"},
        {"note.id_proportion", "INSERT INTO note (eleve, id_proportion) VALUES ('E001', ?)"},
    };

    // A row that goes with the record, per naming column, `?` being the key
    // of the row it names: the record's, or down a chain, the row above's
    // (its new id).
    const std::map<QString, QString> takenAlongRows{
        {"classe_matiere.classe", "INSERT INTO classe_matiere (classe, matiere) VALUES (?, 'MATHS')"},
        {"classe_lecon.code_classe", "INSERT INTO classe_lecon (code_classe) VALUES (?)"},
        {"config_nb_devoir_seq.classe",
         "INSERT INTO config_nb_devoir_seq (classe, matiere, sequence) VALUES (?, 'MATHS', '1')"},
        {"proportion_devoirs.idconfig", "INSERT INTO proportion_devoirs (idconfig, intitule) VALUES (?, 'Devoir 1')"},
        {"tranche.id_frais", "INSERT INTO tranche (id_frais, ordre, montant) VALUES (?, 1, 100)"},
        {"auth_frais.id_frais", "INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, 'poste1')"},
        {"solde_eleve_frais.id_frais", "INSERT INTO solde_eleve_frais (mat_eleve, id_frais) VALUES ('E001', ?)"},
        {"examens_series.num_examen", "INSERT INTO examens_series (num_examen, num_serie) VALUES (?, 1)"},
    };

    // A kind of row naming the record or a row that goes with it, and the key it names.
    struct Chained {
        // The reference whose column holds the key.
        RecordReference reference;
        // The value in that column: the deleted record's own key at depth 0, or the new id of the
        // taken-along row just above it.
        QVariant key;
        // 0 for a reference to the deleted record itself, one more for each taken-along row down
        // the chain.
        int depth;
    };

    // Adds, under the row of `record` keyed `key`, a row of each kind that
    // goes with it, and under each of those the same, down every chain;
    // lists every kind of row naming them, added or not.
    void addChains(const QString& record, const QVariant& key, int depth, QList<Chained>& chained)
    {
        // References marked Kept are left out; all others are listed. Only TakenAlong ones get a
        // row inserted and are followed further. With the rows in takenAlongRows, class 6EZ yields
        // config_nb_devoir_seq.classe at depth 0, proportion_devoirs.idconfig at depth 1 keyed by
        // the new setting's id, and the references to that devoir at depth 2.
        for (const RecordReference& reference : RecordReferences::All()) {
            if (reference.record != record || reference.onDeletion == RecordReference::OnDeletion::Kept)
                continue;
            chained.append({reference, key, depth});
            if (reference.onDeletion != RecordReference::OnDeletion::TakenAlong)
                continue;
            const QString column = reference.table + "." + reference.column;
            const auto row = takenAlongRows.find(column);
            // A TakenAlong reference with no row of its own here fails the test.
            ASSERT_NE(row, takenAlongRows.end()) << "no row of this kind to go with " << column.toStdString();
            // The inserted row's auto-increment id becomes the key the next level names. The list
            // order follows All() and these inserts, so a fresh call after loadRecords gives the
            // same references at the same indices.
            addChains(reference.table, year(row->second, {key}).lastInsertId, depth + 1, chained);
        }
    }

    // Counts the rows of the reference's table whose column holds the chained key.
    int rowsNaming(const Chained& rows)
    {
        return year(QString("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(rows.reference.table, rows.reference.column),
                    {rows.key})
            .value(0, 0)
            .toInt();
    }

    // Empties the year database and reloads the common school, then adds one record per deletable
    // kind under the keys deletables() uses.
    void loadRecords()
    {
        TestServer::instance().emptyDatabase(YearDatabase);
        WriteFixtures::LoadSchool(
            [this](const QString& sql, const QVariantList& values) { return year(sql, values); });
        // Sections and classes are listed with their language.
        year("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français')");
        // Existing sections and classes are given language 1, not 5, so language 5 stays unnamed.
        year("UPDATE section SET id_langue = 1");
        year("UPDATE classe SET id_langue = 1");
        year("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('3E', 'Troisième', 9, 1)");
        year("INSERT INTO examens (num, nom) VALUES (7, 'BEPC')");
        year("INSERT INTO series (num, nom) VALUES (8, 'Générale')");
        year("INSERT INTO langue (id, code, libelle) VALUES (5, 'XX', 'Langue 5')");
        // Section 5 names language 1, so it does not name the deletable language 5.
        year("INSERT INTO section (id, code, libelle, id_langue) VALUES (5, 'S5', 'Section 5', 1)");
        // Class 6EZ is at level 6E, not 3E, so the deletable level stays unnamed.
        year("INSERT INTO classe (code, lib, niv, id_langue) VALUES ('6EZ', 'Sixième Z', '6E', 1)");
        year("INSERT INTO salle (id, nom, capacite) VALUES (5, 'Salle 5', 30)");
        year("INSERT INTO frais (id, libelle, montant, priorite) VALUES (5, 'Frais 5', 100, 5)");
        year("INSERT INTO banque (id, nom, numero_compte) VALUES (5, 'B5', '555')");
        year("INSERT INTO motif_reduction (id, motif, typeReduction, valeurReduction) "
             "VALUES (5, 'M5', 'Montant variable', 100)");
        year("INSERT INTO catcharge (id, lib) VALUES (5, 'Catégorie 5')");
        // Charge 5 is in category 1, so category 5 is named by nothing and can be deleted alone.
        year("INSERT INTO charge (id, lib, id_categorie) VALUES (5, 'Charge 5', 1)");
        // The clerk deletes them: his account holds every right of the catalogue.
        grantRights(WriteFixtures::Clerk, desk().Droits);
    }
};

// For each record: it is first deleted while nothing names it, which shows that any later refusal
// comes from the naming row alone.
TEST_F(DeletionWhileNamedTest, ARecordStillNamedByARowIsNotDeleted)
{
    for (const auto& [record, deletable] : deletables()) {
        SCOPED_TRACE(record.toStdString());
        loadRecords();
        ASSERT_EQ(deletable.remove(), QString()) << "the record alone is deleted";
        // Only Refuses references are tried here; references of other kinds are checked in the
        // chain test below.
        for (const RecordReference& reference : RecordReferences::All()) {
            if (reference.record != record || reference.onDeletion != RecordReference::OnDeletion::Refuses)
                continue;
            const QString column = reference.table + "." + reference.column;
            SCOPED_TRACE(column.toStdString());
            const auto naming = namingRows.find(column);
            // A Refuses reference with no naming row in namingRows fails here, so a new reference
            // cannot go untested.
            ASSERT_NE(naming, namingRows.end()) << "no row of this kind to name the record";
            // Reloaded because the deletion just above removed the record.
            loadRecords();
            year(naming->second, {deletable.key});
            const QString refusal = deletable.remove();
            EXPECT_FALSE(refusal.isEmpty());
            // After the refusal, both the record and the row naming it must still be there.
            EXPECT_EQ(year(deletable.exists).value(0, 0).toInt(), 1);
            EXPECT_EQ(year(QString("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(reference.table, reference.column),
                           {deletable.key})
                          .value(0, 0)
                          .toInt(),
                      1);
        }
    }
}

// The rows that go with a record are deleted with it, and so are the rows
// that go with those (a class's homework settings and the tests under them),
// but none of another record; a row naming one of them that must not go (a
// mark entered for such a test) refuses the deletion, and nothing goes.
TEST_F(DeletionWhileNamedTest, TheRowsThatGoWithARecordGoDownTheChainUnlessARowNamesThem)
{
    using On = RecordReference::OnDeletion;
    // For each record, every chain under it is built, the record is deleted, and the row counts
    // are compared.
    for (const auto& [record, deletable] : deletables()) {
        SCOPED_TRACE(record.toStdString());
        loadRecords();
        QList<Chained> chained;
        addChains(record, deletable.key, 0, chained);
        // The counts are read after addChains, so they include the rows it inserted.
        std::map<QString, int> before;
        for (const Chained& rows : chained)
            before[rows.reference.table] = year("SELECT COUNT(*) FROM " + rows.reference.table).value(0, 0).toInt();
        ASSERT_EQ(deletable.remove(), QString());
        std::map<QString, int> after = before;
        for (const Chained& rows : chained) {
            if (rows.reference.onDeletion != On::TakenAlong)
                continue;
            SCOPED_TRACE((rows.reference.table + "." + rows.reference.column).toStdString());
            // Each taken-along row added under the record must be gone.
            EXPECT_EQ(rowsNaming(rows), 0);
            // Exactly one row was inserted per TakenAlong reference, so each such table must end
            // one lower. A table with 5 rows before must have 4 after, which shows that no other
            // record's rows went with it.
            --after[rows.reference.table];
        }
        for (const auto& [table, count] : after)
            EXPECT_EQ(year("SELECT COUNT(*) FROM " + table).value(0, 0).toInt(), count) << table.toStdString();

        // Depth 0 is the first test's case. Here, each Refuses reference below a taken-along row
        // is named on a fresh load.
        for (int i = 0; i < chained.size(); ++i) {
            if (chained[i].depth == 0 || chained[i].reference.onDeletion != On::Refuses)
                continue;
            const QString column = chained[i].reference.table + "." + chained[i].reference.column;
            SCOPED_TRACE(column.toStdString());
            const auto naming = namingRows.find(column);
            ASSERT_NE(naming, namingRows.end()) << "no row of this kind to name a row that goes with the record";
            loadRecords();
            QList<Chained> reloaded;
            // The chains are rebuilt because the new ids differ from the first run. The order is
            // the same, so reloaded[i] is the same reference as chained[i].
            addChains(record, deletable.key, 0, reloaded);
            year(naming->second, {reloaded[i].key});
            const QString refusal = deletable.remove();
            EXPECT_FALSE(refusal.isEmpty());
            // Only a mark under a class's devoir has its exact message checked; the others only
            // need to be non-empty.
            if (column == "note.id_proportion") {
                EXPECT_EQ(refusal, "Impossible de supprimer cette classe : des notes y sont saisies.");
            }
            EXPECT_EQ(year(deletable.exists).value(0, 0).toInt(), 1);
            // Nothing may go when the deletion is refused: every taken-along row is still present
            // once.
            for (const Chained& rows : reloaded) {
                if (rows.reference.onDeletion == On::TakenAlong) {
                    EXPECT_EQ(rowsNaming(rows), 1) << rows.reference.table.toStdString();
                }
            }
        }
    }
}

// Each case inserts one naming row and expects the form's exact French message, not just a
// non-empty refusal.
TEST_F(DeletionWhileNamedTest, TheRefusalSaysWhatStillNamesTheRecord)
{
    const struct {
        const char* naming;
        QString record;
        QString told;
    } cases[] = {
        {"frais_niveau.code_niveau", "niveau",
         "Impossible de supprimer ce niveau : des frais y sont attachés ; retirez-les d'abord du niveau."},
        {"eleve_examen.num_examen", "examens",
         "Impossible de supprimer cet examen : des élèves y sont candidats ; retirez-les d'abord de la liste "
         "des candidats."},
        {"classe.serie", "series", "Impossible de supprimer cette série : des classes y sont rattachées."},
        {"eleve_examen.num_serie", "series", "Impossible de supprimer cette série : des élèves y sont candidats."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naming);
        loadRecords();
        // deletables() is rebuilt for each case; at() throws if the record name has no entry.
        const Deletable deletable = deletables().at(c.record);
        year(namingRows.at(c.naming), {deletable.key});
        EXPECT_EQ(deletable.remove(), c.told);
    }
}

} // namespace
