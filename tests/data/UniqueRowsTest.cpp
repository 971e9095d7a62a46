/*
 * Checks, for each table two desks could fill at once, that the database rejects a second row the
 * forms would take for the first, and that IsDuplicateKey recognises the error raised. Each case
 * runs on an emptied year database. The first insert must pass, and the second either fails with a
 * duplicate key or is stored, as the case says.
 */
#include "data/writes/DuplicateKey.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

namespace {

class UniqueRowsTest : public DatabaseTest {};

// Rows that two desks could both create, each form having found none before
// saving: the database takes the first and refuses the second, however it is
// spelled where the forms take it for the same (blanks, case, accents), and
// lets in what they tell apart.
TEST_F(UniqueRowsTest, TheSecondOfARowTwoDesksCouldBothCreateIsRefusedByTheDatabase)
{
    // One pair of inserts per key: what the key guards, the row stored first, the competing row,
    // and whether the database must refuse it.
    const struct {
        const char* what;
        const char* first;
        const char* second;
        // True when the second row must fail as a duplicate, for example 'FR' then 'fr' as a
        // language code, or 'Salle 1' then 'SALLE1' as a room.
        bool refused;
    } cases[] = {
        {"language code", "INSERT INTO langue (code, libelle) VALUES ('FR', 'Français')",
         "INSERT INTO langue (code, libelle) VALUES ('fr', 'Langue 2')", true},
        {"language name", "INSERT INTO langue (code, libelle) VALUES ('FR', 'Français')",
         "INSERT INTO langue (code, libelle) VALUES ('F2', 'FRANCAIS')", true},
        {"section code", "INSERT INTO section (code, libelle) VALUES ('GEN', 'Général')",
         "INSERT INTO section (code, libelle) VALUES ('gen', 'Section 2')", true},
        {"section name", "INSERT INTO section (code, libelle) VALUES ('GEN', 'Général')",
         "INSERT INTO section (code, libelle) VALUES ('G2', 'GENERAL')", true},
        {"level code", "INSERT INTO niveau (code, nom) VALUES ('6E', 'Sixième')",
         "INSERT INTO niveau (code, nom) VALUES ('6 e', 'Niveau 2')", true},
        {"level name", "INSERT INTO niveau (code, nom) VALUES ('6E', 'Sixième')",
         "INSERT INTO niveau (code, nom) VALUES ('N2', 'SIXIEME ')", true},
        {"class code", "INSERT INTO classe (code, lib, niv) VALUES ('6A', 'Sixième A', '6E')",
         "INSERT INTO classe (code, lib, niv) VALUES ('6 a', 'Classe 2', '6E')", true},
        {"class label", "INSERT INTO classe (code, lib, niv) VALUES ('6A', 'Sixième A', '6E')",
         "INSERT INTO classe (code, lib, niv) VALUES ('C2', 'SIXIEMEA', '6E')", true},
        {"room", "INSERT INTO salle (nom) VALUES ('Salle 1')", "INSERT INTO salle (nom) VALUES ('SALLE1')", true},
        {"exam", "INSERT INTO examens (nom) VALUES ('BEPC')", "INSERT INTO examens (nom) VALUES ('b e p c')", true},
        {"series", "INSERT INTO series (nom) VALUES ('Série A')", "INSERT INTO series (nom) VALUES ('SERIEA')", true},
        {"bank name", "INSERT INTO banque (nom, numero_compte) VALUES ('Afriland', '0001')",
         "INSERT INTO banque (nom, numero_compte) VALUES ('AFRI LAND', '0002')", true},
        {"bank account", "INSERT INTO banque (nom, numero_compte) VALUES ('Afriland', '0001')",
         "INSERT INTO banque (nom, numero_compte) VALUES ('BICEC', '00 01')", true},
        {"two banks without account number", "INSERT INTO banque (nom) VALUES ('Caisse')",
         "INSERT INTO banque (nom) VALUES ('Coffre')", false},
        {"student group", "INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Fratrie Abena')",
         "INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('FRATRIEABENA')", true},
        {"fee label", "INSERT INTO frais (libelle) VALUES ('Pension')", "INSERT INTO frais (libelle) VALUES ('PENSION')",
         true},
        {"reduction reason", "INSERT INTO motif_reduction (motif) VALUES ('Bourse')",
         "INSERT INTO motif_reduction (motif) VALUES ('B ourse')", true},
        {"charge category", "INSERT INTO catcharge (lib) VALUES ('Entretien')",
         "INSERT INTO catcharge (lib) VALUES ('ENTRETIEN')", true},
        {"charge, in another category", "INSERT INTO charge (lib, id_categorie) VALUES ('Craie', 1)",
         "INSERT INTO charge (lib, id_categorie) VALUES ('CRAIE', 2)", true},
        {"fee validly attached to a level", "INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (1, '6E')",
         "INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (1, '6E')", true},
        {"fee attached again beside a withdrawn link",
         "INSERT INTO frais_niveau (id_frais, code_niveau, etat) VALUES (1, '6E', 'A')",
         "INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (1, '6E')", false},
        {"candidacy of a student for an exam", "INSERT INTO eleve_examen (mat_eleve, num_examen) VALUES ('E1', 1)",
         "INSERT INTO eleve_examen (mat_eleve, num_examen, num_serie) VALUES ('E1', 1, 2)", true},
        {"the same student for another exam", "INSERT INTO eleve_examen (mat_eleve, num_examen) VALUES ('E1', 1)",
         "INSERT INTO eleve_examen (mat_eleve, num_examen) VALUES ('E1', 2)", false},
        {"matricule format of a scope", "INSERT INTO generation_matricule (level, code_entite) VALUES ('2', '6E')",
         "INSERT INTO generation_matricule (prefixe, level, code_entite) VALUES ('B', '2', '6E')", true},
        {"first report parameters of the year", "INSERT INTO parametre_etat (titre_recu) VALUES ('Reçu A')",
         "INSERT INTO parametre_etat (titre_recu) VALUES ('Reçu B')", true},
        {"account login", "INSERT INTO utilisateur (login, pass, nom) VALUES ('caisse1', SHA1('a'), 'A')",
         "INSERT INTO utilisateur (login, pass, nom) VALUES ('CAISSE1 ', SHA1('b'), 'B')", true},
    };
    // The passing cases show what the keys leave out: two banks without an account number, a valid
    // fee link beside a withdrawn one, and one student in two exams. A second report-parameters
    // row is refused though its receipt title differs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before every case, so a row left by an earlier case can neither make this second
        // insert collide nor let it through.
        TestServer::instance().emptyDatabase(YearDatabase);
        year(c.first);
        // Stays false when the second insert is stored, which must then match a case whose refused
        // is false.
        bool duplicate = false;
        try {
            year(c.second);
        } catch (const AppError& error) {
            // An error that is not a duplicate key leaves duplicate false, failing this check and,
            // for a refused case, the comparison below as well.
            duplicate = IsDuplicateKey(error);
            EXPECT_TRUE(duplicate) << error.message().toStdString();
        }
        EXPECT_EQ(duplicate, c.refused);
    }
}

} // namespace
