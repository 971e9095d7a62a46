#include "data/SchoolYear.h"
#include "support/DatabaseTest.h"
#include "support/YearSchema.h"

namespace {

const QString upgradeFile = QStringLiteral(ORVANE_SOURCE_DIR "/db/upgrade/unique_keys.sql");

// A year database made before its unique keys, brought up to date by the
// upgrade file as the school's installer loads it.
class UniqueKeysUpgradeTest : public DatabaseTest {
protected:
    void TearDown() override
    {
        // The next cases find the schema of year.sql again.
        TestServer::instance().createYearDatabase(Year);
        DatabaseTest::TearDown();
    }

    SqlResult admin(const QString& sql, const QVariantList& values = {})
    {
        return TestServer::instance().exec(sql, values);
    }

    // The year as an older year.sql made it: its unique keys plain keys (or
    // none), without the columns they compare.
    void makeYearBeforeTheKeys()
    {
        const SqlResult keys = admin(
            "SELECT table_name AS t, index_name AS k, "
            "GROUP_CONCAT(column_name ORDER BY seq_in_index SEPARATOR ', ') AS cols "
            "FROM information_schema.statistics WHERE table_schema = ? AND non_unique = 0 "
            "AND index_name NOT IN ('PRIMARY', 'depense_numero') GROUP BY table_name, index_name",
            {YearDatabase});
        ASSERT_GT(keys.size(), 10);
        for (int row = 0; row < keys.size(); ++row)
            admin(QStringLiteral("ALTER TABLE %1.%2 DROP KEY %3, ADD KEY %3 (%4)")
                      .arg(YearDatabase, keys.text(row, "t"), keys.text(row, "k"), keys.text(row, "cols")));
        const SqlResult columns = admin("SELECT table_name AS t, column_name AS c FROM information_schema.columns "
                                        "WHERE table_schema = ? AND generation_expression IS NOT NULL",
                                        {YearDatabase});
        for (int row = 0; row < columns.size(); ++row)
            admin(QStringLiteral("ALTER TABLE %1.%2 DROP COLUMN %3")
                      .arg(YearDatabase, columns.text(row, "t"), columns.text(row, "c")));
    }

    bool hasUniqueKey(const QString& table, const QString& key)
    {
        return !admin("SELECT 1 FROM information_schema.statistics WHERE table_schema = ? AND table_name = ? "
                      "AND index_name = ? AND non_unique = 0",
                      {YearDatabase, table, key})
                    .isEmpty();
    }
};

TEST_F(UniqueKeysUpgradeTest, DuplicatesStoredAreReportedAndKeptTheOtherKeysAdded)
{
    makeYearBeforeTheKeys();
    // What two desks wrote before the keys: a fee validly linked twice to a
    // level (beside a withdrawn link), a student entered twice for an exam,
    // two rooms whose names differ by a blank and case only.
    year("INSERT INTO frais_niveau (id, id_frais, code_niveau, etat) VALUES "
         "(1, 7, '3E', 'V'), (2, 7, '3E', 'V'), (3, 7, '3E', 'A'), (4, 7, '4E', 'V')");
    year("INSERT INTO eleve_examen (id, mat_eleve, num_examen, num_serie) VALUES (1, 'E1', 2, 1), (2, 'E1', 2, 3)");
    year("INSERT INTO salle (id, nom) VALUES (1, 'Salle 1'), (2, 'SALLE1'), (3, 'Salle 2')");
    year("INSERT INTO classe (code, lib, niv) VALUES ('3A', 'Troisième A', '3E'), ('3B', 'Troisième B', '3E')");

    const QString report = TestServer::instance().loadFile(YearDatabase, upgradeFile);

    EXPECT_TRUE(report.contains("frais_niveau\tfrais_niveau_valide\t3E | 7 | V\t1, 2\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("eleve_examen\televe_examen_eleve\tE1 | 2\t1, 2\n")) << report.toStdString();
    // The rooms as the school named them, blanks kept, so that it finds them.
    EXPECT_TRUE(report.contains("salle\tsalle_nom_cle\tSalle 1 / SALLE1\t1, 2\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("Clés non ajoutées (valeurs en double) : eleve_examen_eleve, frais_niveau_valide, "
                                "salle_nom_cle"))
        << report.toStdString();
    // Nothing deleted; the keys the stored rows break are not added, the others are.
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM frais_niveau").value("n").toInt(), 4);
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM eleve_examen").value("n").toInt(), 2);
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM salle").value("n").toInt(), 3);
    EXPECT_FALSE(hasUniqueKey("frais_niveau", "frais_niveau_valide"));
    EXPECT_FALSE(hasUniqueKey("salle", "salle_nom_cle"));
    EXPECT_TRUE(hasUniqueKey("classe", "classe_lib_cle"));
    EXPECT_TRUE(hasUniqueKey("banque", "banque_nom_cle"));

    // Once the school has mended them, a second load adds the rest and the
    // year holds what year.sql gives a new one.
    year("UPDATE frais_niveau SET etat = 'A' WHERE id = 2");
    year("DELETE FROM eleve_examen WHERE id = 2");
    year("UPDATE salle SET nom = 'Salle 3' WHERE id = 2");
    EXPECT_TRUE(TestServer::instance().loadFile(YearDatabase, upgradeFile).contains(
        "Toutes les clés uniques sont en place."));
    createOtherYear("2098/2099");
    EXPECT_EQ(YearSchemaLines(YearDatabase).join('\n'), YearSchemaLines(YearDatabaseName("2098/2099")).join('\n'));
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM frais_niveau").value("n").toInt(), 4);
}

} // namespace
