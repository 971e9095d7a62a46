/*
 * Plays two workstations against one year database. A form or save routine of desk A reads a
 * record, then the fixture's own connection, standing for desk B, changes, deletes or locks rows
 * before A saves. Each test builds a table of cases whose lambdas open, type, save and read back,
 * and loops over it under SCOPED_TRACE so a failing case names itself. The forms live in
 * unique_ptrs declared before each table, so a case's lambdas share one form and each open
 * replaces the previous one. Assertions check the message shown or the exception thrown, what is
 * stored, the journal, and that no transaction stays open.
 */
#include "data/RecordChangedElsewhere.h"
#include "data/SessionRights.h"
#include "data/SetupRights.h"
#include "data/entities/UniteCFrais.h"
#include "data/writes/SaveCall.h"
#include "data/writes/WriteCatalogue.h"
#include "expenses/CategoriesCharge.h"
#include "expenses/Charges.h"
#include "fees/setup/GestionMotifReduction.h"
#include "fees/setup/AuthVersement.h"
#include "fees/setup/ParametrageFraisParEleve.h"
#include "fees/setup/ParametrageFraisParNiveau.h"
#include "fees/setup/UniteModifLibelleFrais.h"
#include "platform/sql/AppError.h"
#include "forms/FeeNumberEdit.h"
#include "platform/ui/ResultGrid.h"
#include "shell/admin/UserAccounts.h"
#include "shell/admin/UserRights.h"
#include "shell/structure/FormBanque.h"
#include "shell/structure/ManageClasse.h"
#include "shell/structure/ManageNiveau.h"
#include "shell/structure/ManageExamen.h"
#include "shell/structure/ManageLangue.h"
#include "shell/structure/ManageSalle.h"
#include "shell/structure/ManageSection.h"
#include "shell/structure/ManageSerie.h"
#include "students/groups/GestionGroupeEleve.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UnitManageClasse.h"
#include "shell/structure/UnitManageNiveau.h"
#include "shell/structure/UniteExamen.h"
#include "shell/structure/UniteSalle.h"
#include "shell/structure/UnitFormSection.h"
#include "support/RowHolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// Desk A works in a real form; the fixture's own connection plays desk B,
// saving its own change of the same record, or deleting a record A's save
// names, in between.
class TwoWorkstationsTest : public StructureFixture {
protected:
    // loadSchool runs after the base SetUp has set the session and rights. Tests that empty the
    // database call it again.
    void SetUp() override
    {
        StructureFixture::SetUp();
        loadSchool();
    }

    // Builds the small school every case starts from: French and English, sections GEN and BIL,
    // level 6E in GEN, class 6A, two banks, one 30000 fee in a single instalment, student E1 in
    // 6A, the account "caissier" and one charge category. Only the keys that cases name are kept
    // in fields.
    void loadSchool()
    {
        francais = addLangue("FR", "Français");
        anglais = addLangue("EN", "English");
        general = addSection("GEN", "Général", francais);
        addSection("BIL", "Bilingue", francais);
        addNiveau("6E", "Sixième", 1, general);
        addClasse("6A", "Sixième A", "6E", francais);
        // The first bank has no account number and its key is not kept. The cases use BICEC
        // through idBanque.
        addBanque("CAISSE LOCALE", "");
        idBanque = addBanque("BICEC", "0001");
        // The frais and catcharge keys come from lastInsertId, not from a MAX read-back.
        idFrais = year("INSERT INTO frais (libelle, montant, priorite) VALUES ('Pension', 30000, 2)")
                      .lastInsertId.toInt();
        year("INSERT INTO tranche (id_frais, ordre, montant, date_limite_payement) VALUES (?, 1, 30000, '2011-10-15')",
             {idFrais});
        addEleve("E1", "6A", "M", true);
        addUser("caissier", "secret");
        grantRights("admin", {"USR_CREATION"});
        category = year("INSERT INTO catcharge (lib) VALUES ('Entretien')").lastInsertId.toInt();
    }

    // findText gives -1 for text that is not in the list, and setCurrentIndex(-1) leaves the combo
    // with no current item. A misspelt choice therefore shows up as an empty field, not as an
    // error here.
    static void choose(QComboBox* combo, const QString& text)
    {
        combo->setCurrentIndex(combo->findText(text));
    }

    // Returns the first two columns of the first row, as text, for comparison with a two-item
    // list.
    QStringList stored(const QString& sql)
    {
        const SqlResult row = year(sql);
        return {row.value(0, 0).toString(), row.value(0, 1).toString()};
    }

    // These keys are set by loadSchool and reset each time it runs again.
    int francais = 0, anglais = 0, general = 0, idBanque = 0, idFrais = 0, category = 0;
};

TEST_F(TwoWorkstationsTest, AnEditSavedOverAnotherDesksChangeIsRefusedThenSavesBoth)
{
    std::unique_ptr<TFormManageClasse> classes;
    std::unique_ptr<TFormManageNiveau> levels;
    std::unique_ptr<TFBanque> banks;
    std::unique_ptr<TModifLibelleFrais> fee;
    // Each case pairs two fields of one record. Desk B saves the first field and desk A changes
    // the second, so a save that wrote A's whole form would undo B's field.
    const struct {
        const char* record;
        std::function<void()> open;      // desk A opens the record's edit
        const char* otherDesk;           // desk B's save of another field
        std::function<void()> type;      // what desk A changes
        std::function<void()> save;
        std::function<QStringList()> shown;  // B's field, then A's, as the form shows them
        QString stored;                      // the same two columns as stored
        QStringList before;                  // as stored before either desk saved
        QStringList both;                    // both changes
        int journalRows;                     // "Modification" rows once saved
    } cases[] = {
        {"class",
         [&] {
             classes = std::make_unique<TFormManageClasse>(session);
             // The classes form is refreshed before the row is located. The level and bank forms
             // are located straight after construction.
             classes->Rafraichirtab();
             classes->DBGrid1->locate("code", "6A");
             classes->BitBtn4->click();
         },
         "UPDATE classe SET lib = 'Sixième Bilingue' WHERE code = '6A'",
         [&] { choose(classes->ComboBoxLangue, "English"); },
         [&] { classes->BitBtn1->click(); },
         [&] { return QStringList{classes->EditLibelle->text(), classes->ComboBoxLangue->currentText()}; },
         "SELECT C.lib, L.libelle FROM classe C JOIN langue L ON L.id = C.id_langue WHERE C.code = '6A'",
         {"Sixième A", "Français"}, {"Sixième Bilingue", "English"}, 1},
        {"level",
         [&] {
             levels = std::make_unique<TFormManageNiveau>(session);
             levels->DBGrid1->locate("code", "6E");
             levels->BitBtnModifier->click();
         },
         "UPDATE niveau SET nom = 'Sixième année' WHERE code = '6E'",
         [&] { choose(levels->ComboBoxSection, "Bilingue"); },
         [&] { levels->BitBtnValider->click(); },
         [&] { return QStringList{levels->EditNom->text(), levels->ComboBoxSection->currentText()}; },
         "SELECT N.nom, S.libelle FROM niveau N JOIN section S ON S.id = N.id_section WHERE N.code = '6E'",
         {"Sixième", "Général"}, {"Sixième année", "Bilingue"}, 1},
        {"fee",
         [&] {
             fee = std::make_unique<TModifLibelleFrais>(session.Login);
             fee->Charger(idFrais);
         },
         "UPDATE frais SET priorite = 5",
         [&] { fee->EditLibelle->setText("Scolarité"); },
         [&] { fee->BitBtn1->click(); },
         [&] { return QStringList{fee->JvValidateEditPriorite->text(), fee->EditLibelle->text()}; },
         "SELECT priorite, libelle FROM frais", {"2", "Pension"}, {"5", "Scolarité"}, 0},
        {"bank",
         [&] {
             banks = std::make_unique<TFBanque>(session);
             banks->DBGrid1->locate("id", idBanque);
             banks->BitBtnModifier->click();
         },
         "UPDATE banque SET numero_compte = '0002' WHERE nom = 'BICEC'",
         [&] { banks->EditNom->setText("BICEC Bastos"); },
         [&] { banks->BitBtnValider->click(); },
         [&] { return QStringList{banks->EditNumeroCompte->text(), banks->EditNom->text()}; },
         QString("SELECT numero_compte, nom FROM banque WHERE id = %1").arg(idBanque), {"0001", "BICEC"},
         {"0002", "BICEC Bastos"}, 1},
    };
    // Forms are reopened for each case, and the journal is emptied at the end of each case, so the
    // journal size counts only that case's rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        messages.clear();
        c.open();
        // B's update runs between A's open and A's save, so A's form still holds the record as it
        // read it.
        year(c.otherDesk);
        c.type();
        c.save();

        // Exactly one message: the refusal alone, with no error message beside it.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, MessageKind::Warning);
        EXPECT_TRUE(messages[0].text.startsWith("Un autre poste a modifié ")) << messages[0].text.toStdString();
        // In the class case, stored must read {"Sixième Bilingue", "Français"}: B's label is there
        // and A's English is not.
        EXPECT_EQ(stored(c.stored), (QStringList{c.both[0], c.before[1]})) << "A's change not written over B's";
        // The refused form shows B's value in the first field and keeps A's change in the second.
        EXPECT_EQ(c.shown(), c.both) << "B's value shown, A's typing kept";
        // A refused save adds no journal row.
        EXPECT_EQ(journal().size(), 0);

        messages.clear();
        // The same click again, with nothing retyped, now goes through, because the form holds the
        // record as stored.
        c.save();
        EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(" / ").toStdString();
        EXPECT_EQ(stored(c.stored), c.both);
        // The class, level and bank saves expect one row each, and the fee case expects none.
        EXPECT_EQ(journal().size(), c.journalRows);
        // Cleared here so the next case's journal size starts at zero.
        year("DELETE FROM journal");
    }
}

// A record deleted from its list after another desk changed it: nothing is
// deleted, the user is told so, and the list shows the record as stored (he
// may then delete it knowingly). One form for each way a list deletes.
TEST_F(TwoWorkstationsTest, ADeletionOverAnotherDesksChangeIsRefusedAndTheListShowsTheStoredRecord)
{
    std::unique_ptr<TFBanque> banks;
    std::unique_ptr<TFormSection> sections;
    std::unique_ptr<TFormExamen> exams;
    // The BIL section's key is read back, because loadSchool keeps only GEN's key.
    const int bilingue = year("SELECT id FROM section WHERE code = 'BIL'").value(0, 0).toInt();
    // The exam to delete has no series.
    const int bepc = addExamen("BEPC");
    const struct {
        const char* record;
        std::function<void()> open;  // desk A lists the records, its cursor on the one to delete
        const char* otherDesk;
        std::function<void()> remove;
        std::function<QString()> shown;  // the changed column, as the list shows it
        QString stored;
    } cases[] = {
        {"bank",
         [&] {
             banks = std::make_unique<TFBanque>(session);
             banks->DBGrid1->locate("id", idBanque);
         },
         "UPDATE banque SET numero_compte = '0009' WHERE nom = 'BICEC'", [&] { banks->BitBtnSupprimer->click(); },
         [&] {
             banks->DBGrid1->locate("id", idBanque);
             return banks->DBGrid1->text("numero_compte");
         },
         "0009"},
        {"section",
         [&] {
             sections = std::make_unique<TFormSection>(session);
             sections->DBGridSection->locate("id", bilingue);
         },
         "UPDATE section SET libelle = 'Bilingue B' WHERE code = 'BIL'",
         [&] { sections->BitBtnSupprimer->click(); },
         [&] {
             sections->DBGridSection->locate("id", bilingue);
             return sections->DBGridSection->text("libelle");
         },
         "Bilingue B"},
        {"exam",
         [&] {
             exams = std::make_unique<TFormExamen>(session);
             exams->Grid()->locate("num", bepc);
         },
         "UPDATE examens SET nom = 'BEPC 2012' WHERE nom = 'BEPC'", [&] { exams->BitBtn4->click(); },
         [&] {
             exams->Grid()->locate("num", bepc);
             return exams->Grid()->text("nom");
         },
         "BEPC 2012"},
    };
    // Messages are cleared after B's change here, so only those from the delete are counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        c.open();
        year(c.otherDesk);
        messages.clear();
        // The last message is the one checked, since the delete may show others before it.
        c.remove();
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.last().kind, MessageKind::Warning);
        EXPECT_TRUE(messages.last().text.contains("depuis l'affichage de la liste : rien n'a été supprimé."))
            << messages.last().text.toStdString();
        // The cursor is put back on the record because the list is read again. The changed column
        // must show B's value.
        EXPECT_EQ(c.shown(), c.stored) << "the list does not show the record as stored";
        // A refused delete leaves no transaction open.
        EXPECT_FALSE(dataModule->InTransaction());
    }
    // Both banks, the BIL section and the exam survive every refused delete, and no journal row is
    // written.
    EXPECT_EQ(count("banque"), 2);
    EXPECT_EQ(year("SELECT COUNT(*) FROM section WHERE code = 'BIL'").value(0, 0).toInt(), 1);
    EXPECT_EQ(count("examens"), 1);
    EXPECT_EQ(count("journal"), 0);
}

// Desk B saves a name the form keeps unique while desk A's save of the same
// name (blanks, case and accents aside) is under way: B's transaction holds
// its row when A's check reads, and commits while A's insert waits on it.
// The database refuses A's row, and A reads the form's own refusal.
TEST_F(TwoWorkstationsTest, ANameSavedAtAnotherDeskAtTheSameInstantIsRefusedWithTheFormsMessage)
{
    std::unique_ptr<TFormSalle> rooms;
    std::unique_ptr<TFormManageClasse> classes;
    std::unique_ptr<TFBanque> banks;
    std::unique_ptr<TFormManageNiveau> levels;
    const struct {
        const char* record;
        std::function<void()> type;  // desk A opens the form and types
        const char* otherDesk;       // desk B's row of the same name
        std::function<void()> save;
        QString refusal;
        // stored counts the rows of that name in both desks' spellings. A count of one means only
        // B's row was written.
        const char* stored;          // rows of that name once both saved
    } cases[] = {
        {"new room",
         [&] {
             rooms = std::make_unique<TFormSalle>(session);
             rooms->BitBtnNouveau->click();
             // B's 'SALLE1' differs from A's "Salle 1" only by the blank and the case.
             rooms->EditNom->setText("Salle 1");
             rooms->JvValidateEditCapacite->setText("40");
         },
         "INSERT INTO salle (nom, capacite) VALUES ('SALLE1', 30)", [&] { rooms->BitBtnValider->click(); },
         "Il existe une salle portant ce nom.", "SELECT COUNT(*) FROM salle"},
        {"new class",
         [&] {
             classes = std::make_unique<TFormManageClasse>(session);
             classes->BitBtn3->click();
             classes->EditCode->setText("6B");
             // B's 'SIXIEME B' differs from A's label by case and accent. B's code is 6C, so only
             // the name collides.
             classes->EditLibelle->setText("Sixième B");
             choose(classes->ComboBoxNiveau, "Sixième");
             choose(classes->ComboBoxLangue, "Français");
         },
         "INSERT INTO classe (code, lib, niv) VALUES ('6C', 'SIXIEME B', '6E')", [&] { classes->BitBtn1->click(); },
         "Il existe une classe portant ce Nom ou ce Code.",
         "SELECT COUNT(*) FROM classe WHERE code IN ('6B', '6C')"},
        {"new bank",
         [&] {
             banks = std::make_unique<TFBanque>(session);
             banks->BitBtnNouveau->click();
             // B's 'Afriland' differs from "AFRI LAND" by blank and case. The account numbers 0009
             // and 0010 differ, so only the name collides.
             banks->EditNom->setText("AFRI LAND");
             banks->EditNumeroCompte->setText("0010");
         },
         "INSERT INTO banque (nom, numero_compte) VALUES ('Afriland', '0009')", [&] { banks->BitBtnValider->click(); },
         "Il existe une banque portant ce Nom ou ayant ce numéro de compte.",
         "SELECT COUNT(*) FROM banque WHERE nom LIKE 'AFRI%'"},
        {"renamed level",
         [&] {
             levels = std::make_unique<TFormManageNiveau>(session);
             levels->DBGrid1->locate("code", "6E");
             levels->BitBtnModifier->click();
             // Renaming 6E to "Cinquième" collides with B's new level 'cinquieme', which has no
             // section.
             levels->EditNom->setText("Cinquième");
         },
         "INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('5E', 'cinquieme', 2, NULL)",
         [&] { levels->BitBtnValider->click(); }, "Il existe un niveau portant ce nom.",
         "SELECT COUNT(*) FROM niveau WHERE nom LIKE 'cinqui%'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // Cleared before typing, so the refusal must be the only message of the case.
        messages.clear();
        c.type();
        {
            // The holder runs B's insert with a 1000 ms span and a commit as its ending. A's save
            // runs inside the block while B's row is held.
            RowHolder otherDesk({{c.otherDesk, {}}}, std::chrono::milliseconds(1000), RowHolder::Ending::Commit);
            c.save();
        }
        // A must see only the form's own refusal text, with no database error beside it.
        EXPECT_EQ(messageTexts(), QStringList{c.refusal});
        EXPECT_EQ(year(c.stored).value(0, 0).toInt(), 1) << "B's row alone";
    }
}

// Desk B saves a name that reads as the one desk A saves (a roman numeral
// for "I", a Cyrillic letter for a Latin one), at the same instant: no unique
// key of the server tells them apart, but both saves take the name's lock,
// so A waits for B's commit, then sees B's record and is refused with the
// form's own message; one record of that reading is stored.
TEST_F(TwoWorkstationsTest, ALookAlikeNameSavedAtAnotherDeskAtTheSameInstantIsRefusedUnderTheNamesLock)
{
    std::unique_ptr<TFormSalle> rooms;
    std::unique_ptr<TFormManageClasse> classes;
    // The lock is built from the write's unique rule in WriteCatalogue, the column and the text,
    // in the same way as the save's lock.
    const auto lockOf = [](Write write, const char* column, const QString& text) {
        return UniqueNameLock(WriteCatalogue::Of(write).unique, QString::fromLatin1(column), text);
    };
    // The mark stored for a lock is '=' followed by the first 19 characters of the bound lock
    // value. B's statements therefore insert and delete the same mark that A's save takes.
    const QString lockRow = QStringLiteral("CONCAT('=', LEFT(?, 19))");
    const struct {
        const char* record;
        std::function<void()> type;
        // B takes the name's mark, removes it, then inserts its own record, all inside one held
        // transaction.
        QList<RowHolder::Statement> otherDesk;
        std::function<void()> save;
        QString refusal;
        const char* stored;
    } cases[] = {
        {"new room",
         [&] {
             rooms = std::make_unique<TFormSalle>(session);
             rooms->BitBtnNouveau->click();
             rooms->EditNom->setText(QString::fromUtf8("SALLE \u2160"));
             rooms->JvValidateEditCapacite->setText("40");
         },
         {{"INSERT INTO marque_enregistrement (marque, objet) VALUES (" + lockRow + ", 'verrou')",
           {lockOf(Write::RoomCreation, "nom", "Salle I")}},
          {"DELETE FROM marque_enregistrement WHERE marque = " + lockRow, {lockOf(Write::RoomCreation, "nom", "Salle I")}},
          {"INSERT INTO salle (nom, capacite) VALUES ('Salle I', 30)", {}}},
         [&] { rooms->BitBtnValider->click(); }, "Il existe une salle portant ce nom.",
         "SELECT COUNT(*) FROM salle WHERE nom LIKE 'SALLE%'"},
        {"new class",
         [&] {
             classes = std::make_unique<TFormManageClasse>(session);
             classes->BitBtn3->click();
             classes->EditCode->setText("6B");
             classes->EditLibelle->setText(QString::fromUtf8("Sixi\u00e8me \u0412"));  // a Cyrillic В
             choose(classes->ComboBoxNiveau, "Sixième");
             choose(classes->ComboBoxLangue, "Français");
         },
         {{"INSERT INTO marque_enregistrement (marque, objet) VALUES (" + lockRow + ", 'verrou')",
           {lockOf(Write::ClassCreation, "lib", "Sixième B")}},
          {"DELETE FROM marque_enregistrement WHERE marque = " + lockRow, {lockOf(Write::ClassCreation, "lib", "Sixième B")}},
          {"INSERT INTO classe (code, lib, niv) VALUES ('6C', 'Sixième B', '6E')", {}}},
         [&] { classes->BitBtn1->click(); }, "Il existe une classe portant ce Nom ou ce Code.",
         "SELECT COUNT(*) FROM classe WHERE code IN ('6B', '6C')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        messages.clear();
        c.type();
        {
            // As in the test above, A's save runs while B's statements are held, and B commits at
            // the end of the block.
            RowHolder otherDesk(c.otherDesk, std::chrono::milliseconds(1000), RowHolder::Ending::Commit);
            c.save();
        }
        EXPECT_EQ(messageTexts(), QStringList{c.refusal});
        EXPECT_EQ(year(c.stored).value(0, 0).toInt(), 1) << "B's record alone";
        // No lock mark is left once both saves are done.
        EXPECT_EQ(year("SELECT COUNT(*) FROM marque_enregistrement").value(0, 0).toInt(), 0);
    }
}

TEST_F(TwoWorkstationsTest, ARowNamingARecordDeletedMeanwhileIsRefusedAndNothingIsWritten)
{
    // Desk B deletes the named record after desk A's form listed it; A's save
    // then writes nothing, and says which record is gone.
    UserSession expenses = session;
    // The charge case uses a session with NOTE_IMPRESSION added.
    expenses.Droits << "NOTE_IMPRESSION";
    // The fee as A's form read it, for the student case.
    const TCFrais pension(idFrais, "Pension", 30000, 2);
    const QString levelGone = "Ce niveau n'existe plus : il a été supprimé depuis un autre poste.";
    const QString feeGone = "Ce frais n'existe plus : il a été supprimé depuis un autre poste.";
    // These are filled in the loop, after the reload and before B's deletion. The lambdas capture
    // them by reference and dereference them only when saving.
    std::optional<RecordAsRead> cashierAsRead;
    std::optional<RecordAsRead> levelAsRead;
    std::optional<RecordAsRead> studentAsRead;
    // Each case pairs B's deletion with an A save that names the deleted record, plus a query for
    // the row that save would have added.
    const struct {
        const char* write;
        const char* deletion;        // desk B's
        std::function<void()> save;  // desk A's
        QString message;
        const char* written;         // what A's save would have written
    } cases[] = {
        {"class at a level", "DELETE FROM niveau WHERE code = '6E'",
         [&] { ManageClasse("admin").Add("6B", "Sixième B", "6E", francais, {}); }, levelGone,
         "SELECT code FROM classe WHERE code = '6B'"},
        {"class changed to a language", "DELETE FROM langue WHERE code = 'EN'",
         [&] { ManageClasse("admin").Modify(ManageClasse::Read("6A"), "Sixième A", "6E", anglais, {}); },
         "Cette langue n'existe plus : elle a été supprimée depuis un autre poste.",
         "SELECT code FROM classe WHERE id_langue <> (SELECT id FROM langue WHERE code = 'FR')"},
        {"level in a section", "DELETE FROM section WHERE code = 'BIL'",
         [&] { ManageNiveau("admin").Add("5E", "Cinquième", 2, general + 1); },
         "Cette section n'existe plus : elle a été supprimée depuis un autre poste.",
         "SELECT code FROM niveau WHERE code = '5E'"},
        {"section of a language", "DELETE FROM langue WHERE code = 'EN'",
         [&] { ManageSection(session).Create("ANG", "Anglophone", anglais); },
         "Cette langue n'existe plus : elle a été supprimée depuis un autre poste.",
         "SELECT code FROM section WHERE code = 'ANG'"},
        {"charge in a category", "DELETE FROM catcharge",
         [&] { Charges::Ajouter(expenses, "Balais", category, true); },
         "Cette catégorie de charge n'existe plus : elle a été supprimée depuis un autre poste.",
         "SELECT id FROM charge"},
        {"fee given to a level", "DELETE FROM niveau WHERE code = '6E'",
         [&] { ParametrageFraisParNiveau::AttacherFrais(idFrais, "6E", false, Year, "admin", *levelAsRead); },
         levelGone,
         "SELECT id FROM frais_niveau"},
        {"fee given to a student", "DELETE FROM frais",
         [&] {
             ParametrageFraisParEleve::AjouterFrais(pension, {"E1", "AWA", "Marie"}, Year, "admin", *studentAsRead);
         },
         feeGone, "SELECT id FROM tranche_eleve"},
        {"fee a cashier may collect", "DELETE FROM frais",
         [&] { AuthVersement::Enregistrer("caissier", {idFrais}, "admin"); }, feeGone, "SELECT id_frais FROM auth_frais"},
        {"fees of a cashier deleted", "DELETE FROM utilisateur WHERE login = 'caissier'",
         [&] { AuthVersement::Enregistrer(*cashierAsRead, {}, "admin"); },
         "Cet utilisateur n'existe plus : il a été supprimé depuis un autre poste.", "SELECT id_frais FROM auth_frais"},
    };
    // Each case starts from an emptied and reloaded school, since each deletion removes rows that
    // a later case needs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        TestServer::instance().emptyDatabase(YearDatabase);
        loadSchool();
        cashierAsRead = AuthVersement::Lire("caissier");  // as the grants form read him
        levelAsRead = ParametrageFraisParNiveau::LiensDuNiveau("6E");
        studentAsRead = ParametrageFraisParEleve::FraisLus("E1");
        // The rights these saves check are granted again after each reload.
        grantRights("admin", {"PARAMETRE_FRAIS_PAR_NIVEAU", "PARAMETRE_FRAIS_PAR_ELEVE", "GESTION_CLASSES",
                              "GESTION_NIVEAUX", "GESTION_SECTIONS", "NOTE_IMPRESSION"});
        year(c.deletion);
        try {
            c.save();
            // Reached only if the save returned without throwing.
            ADD_FAILURE() << "saved";
        } catch (const AppError& error) {
            // The message is compared in full. For example, both cases that delete 6E expect
            // levelGone.
            EXPECT_EQ(error.message(), c.message);
        }
        // A refused save leaves no transaction open, writes nothing and adds no journal row.
        EXPECT_FALSE(dataModule->InTransaction());
        EXPECT_EQ(year(c.written).size(), 0);
        EXPECT_EQ(journal().size(), 0);
    }
}

} // namespace

namespace {

TEST_F(TwoWorkstationsTest, TheClassesFormRefusesAClassAtALevelDeletedMeanwhile)
{
    // Sees the same level check through the classes form, which shows its own opening line and
    // then the reason after "\r\n".
    TFormManageClasse form(session);
    form.BitBtn3->click();
    choose(form.ComboBoxNiveau, "Sixième");
    choose(form.ComboBoxLangue, "Français");
    form.EditCode->setText("6B");
    form.EditLibelle->setText("Sixième B");
    // B deletes the level after A has chosen it in the combo.
    year("DELETE FROM niveau WHERE code = '6E'");  // desk B
    form.BitBtn1->click();

    EXPECT_EQ(lastMessage(), "Une erreur est survenue. Opération annulée.\r\n"
                             "Ce niveau n'existe plus : il a été supprimé depuis un autre poste.");
    EXPECT_EQ(year("SELECT code FROM classe WHERE code = '6B'").size(), 0);
    EXPECT_EQ(journal().size(), 0);
}

} // namespace

namespace {

TEST_F(TwoWorkstationsTest, AFormWhoseRecordWasDeletedElsewhereGoesBackToItsListAsItNowStands)
{
    std::unique_ptr<TFormManageClasse> classes;
    std::unique_ptr<TFormManageNiveau> levels;
    std::unique_ptr<TFBanque> banks;
    // The level case edits and deletes 5E, a level that no class uses.
    addNiveau("5E", "Cinquième", 2, general);
    const struct {
        const char* form;
        std::function<TListEditForm*()> openEdit;
        const char* deletion;  // desk B's
        std::function<void()> save;
        std::function<QVariantList()> listed;
        QVariant deleted;  // no longer listed
        QString message;
    } cases[] = {
        {"classes",
         [&] {
             classes = std::make_unique<TFormManageClasse>(session);
             classes->Rafraichirtab();
             classes->DBGrid1->locate("code", "6A");
             classes->BitBtn4->click();
             return classes.get();
         },
         "DELETE FROM classe WHERE code = '6A'", [&] { classes->BitBtn1->click(); },
         [&] { return classes->DBGrid1->result().column("code"); }, "6A",
         "Cette classe n'existe plus : elle a été supprimée depuis un autre poste."},
        {"levels",
         [&] {
             levels = std::make_unique<TFormManageNiveau>(session);
             levels->DBGrid1->locate("code", "5E");
             levels->BitBtnModifier->click();
             return levels.get();
         },
         "DELETE FROM niveau WHERE code = '5E'", [&] { levels->BitBtnValider->click(); },
         [&] { return levels->DBGrid1->result().column("code"); }, "5E",
         "Ce niveau n'existe plus : il a été supprimé depuis un autre poste."},
        {"banks",
         [&] {
             banks = std::make_unique<TFBanque>(session);
             banks->DBGrid1->locate("id", idBanque);
             banks->BitBtnModifier->click();
             return banks.get();
         },
         "DELETE FROM banque WHERE nom = 'BICEC'", [&] { banks->BitBtnValider->click(); },
         [&] { return banks->DBGrid1->result().column("nom"); }, "BICEC",
         "Cette banque n'existe plus : elle a été supprimée depuis un autre poste."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        messages.clear();
        // openEdit returns the form as its TListEditForm base, so edit mode is checked the same
        // way for all three forms.
        TListEditForm* form = c.openEdit();
        ASSERT_TRUE(form->InEditMode());
        year(c.deletion);
        c.save();
        // endsWith is used because the message may open with the form's own line, as in the
        // classes form above.
        EXPECT_TRUE(lastMessage().endsWith(c.message)) << lastMessage().toStdString();
        // The form leaves edit mode, and its list is read again without the deleted record.
        EXPECT_FALSE(form->InEditMode());
        EXPECT_FALSE(c.listed().contains(c.deleted)) << "the list as it now stands";
        EXPECT_EQ(journal().size(), 0);
    }
}

TEST_F(TwoWorkstationsTest, EverySetUpEditRefusesToWriteOverAnotherDesksChange)
{
    // Each save is given the record as its form read it before desk B's change.
    const int salle = addSalle("Salle 1", 40);
    const int serie = addSerie("A");
    const int examen = addExamen("BAC", {serie});
    const int motif = year("INSERT INTO motif_reduction (motif, typeReduction, valeurReduction) "
                           "VALUES ('Bourse', 'Montant variable', 5000)")
                          .lastInsertId.toInt();
    const int groupe = year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Famille A')").lastInsertId.toInt();
    const int charge =
        year("INSERT INTO charge (lib, id_categorie, reguliere) VALUES ('Balais', ?, 'O')", {category}).lastInsertId.toInt();
    const int section = year("SELECT id FROM section WHERE code = 'GEN'").value("id").toInt();
    UserSession expenses = session;
    expenses.Droits << "NOTE_IMPRESSION" << "GESTION_SECTIONS";
    // stored selects one column. expected is B's value, or, where B changed another column, the
    // value both desks read.
    const struct {
        const char* record;
        std::function<RecordAsRead()> read;
        const char* otherDesk;
        std::function<void(const RecordAsRead&)> save;
        const char* stored;  // one column: desk B's value must stay
        QString expected;
    } cases[] = {
        {"section", [&] { return ManageSection::Read(section); }, "UPDATE section SET libelle = 'B' WHERE code = 'GEN'",
         [&](const RecordAsRead& r) { ManageSection(expenses).Modify(r, "A", francais); },
         "SELECT libelle FROM section WHERE code = 'GEN'", "B"},
        {"language", [&] { return ManageLangue::Read(anglais); }, "UPDATE langue SET libelle = 'B' WHERE code = 'EN'",
         [&](const RecordAsRead& r) { ManageLangue(expenses).Modify(r, "A"); },
         "SELECT libelle FROM langue WHERE code = 'EN'", "B"},
        {"room", [&] { return ManageSalle::Read(salle); }, "UPDATE salle SET capacite = 50",
         [&](const RecordAsRead& r) { ManageSalle("admin").Modify(r, "Salle A", 40); }, "SELECT nom FROM salle", "Salle 1"},
        {"series", [&] { return ManageSerie::Read(serie); }, "UPDATE series SET nom = 'B'",
         [&](const RecordAsRead& r) { ManageSerie("admin").Modify(r, "C"); }, "SELECT nom FROM series", "B"},
        {"exam's series", [&] { return ManageExamen::Read(examen); }, "DELETE FROM examens_series",
         [&](const RecordAsRead& r) { ManageExamen("admin").Modify(r, "BAC 2", {"C"}); }, "SELECT nom FROM examens", "BAC"},
        {"charge", [&] { return Charges::Lire(charge); }, "UPDATE charge SET reguliere = 'N'",
         [&](const RecordAsRead& r) { Charges::Modifier(expenses, r, "Seaux", category, true); },
         "SELECT CONCAT(lib, reguliere) FROM charge", "BalaisN"},
        {"charge category", [&] { return CategoriesCharge::Lire(category); }, "UPDATE catcharge SET plafond_depense = 9",
         [&](const RecordAsRead& r) { CategoriesCharge::Modifier(expenses, r, "Nettoyage", 0); },
         "SELECT lib FROM catcharge", "Entretien"},
        {"reduction reason", [&] { return GestionMotifReduction::Lire(motif); },
         "UPDATE motif_reduction SET valeurReduction = 6000",
         [&](const RecordAsRead& r) { GestionMotifReduction::Modifier(r, "Bourse 2", "Montant variable", 5000, session); },
         "SELECT motif FROM motif_reduction", "Bourse"},
        {"group", [&] { return GestionGroupeEleve::Lire(groupe); }, "UPDATE groupeeleve SET nom_groupeeleve = 'B'",
         [&](const RecordAsRead& r) { GestionGroupeEleve::Renommer(r, "C", "admin"); },
         "SELECT nom_groupeeleve FROM groupeeleve", "B"},
        {"user", [&] { return UserAccounts::Read("caissier"); }, "UPDATE utilisateur SET nom = 'B'",
         [&](const RecordAsRead& r) {
             AccountInput input{"caissier", "C", "", "", false, true, r};
             UserAccounts::Save(input, "admin");
         },
         "SELECT nom FROM utilisateur WHERE login = 'caissier'", "B"},
        {"user's rights", [&] { return UserRights::Read("caissier"); },
         "INSERT INTO droits (utilisateur, droit) VALUES ('caissier', 'GESTION_CLASSES')",
         [&](const RecordAsRead& r) { UserRights::Replace(r, {"GESTION_NIVEAUX"}, "admin"); },
         "SELECT GROUP_CONCAT(droit) FROM droits WHERE utilisateur = 'caissier'", "GESTION_CLASSES"},
    };
    // Added after the table is built. The lambdas hold session by reference, so the reduction
    // reason's save sees this right.
    session.Droits << SetupRights::Reductions;
    // Whoever changes another account's rights holds every right he gives and
    // every right the account holds.
    grantRights("admin", everyRight());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // Read before B's change, as the form would have read it.
        const RecordAsRead read = c.read();
        year(c.otherDesk);
        // A's save with the stale read must throw RecordChangedElsewhere and leave nothing
        // pending.
        EXPECT_THROW(c.save(read), RecordChangedElsewhere);
        EXPECT_FALSE(dataModule->InTransaction());
        // For example, in the room case B sets capacite to 50, A's rename to "Salle A" is refused,
        // and nom stays "Salle 1". In the charge case "BalaisN" shows B's 'N' kept and A's "Seaux"
        // not written.
        EXPECT_EQ(year(c.stored).value(0, 0).toString(), c.expected);
        // Read again, the same save goes through.
        EXPECT_NO_THROW(c.save(c.read()));
    }
    // The exam case's second save renamed the exam. The other cases' second saves are not checked
    // here.
    EXPECT_EQ(year("SELECT nom FROM examens").value(0, 0).toString(), "BAC 2");
}

// The administrator suspends desk A's account, or withdraws the form's right,
// while its form is open: the save that the form still offers writes nothing,
// and the user is told why, as a refusal.
TEST_F(TwoWorkstationsTest, AFormOpenWhenItsAccountOrRightWasWithdrawnSavesNothingAndSaysWhy)
{
    std::unique_ptr<TFormSalle> rooms;
    std::unique_ptr<TFBanque> banks;
    std::unique_ptr<TFormManageNiveau> levels;
    const struct {
        const char* write;
        std::function<void()> type;  // desk A opens the form and types
        std::function<void()> save;
        const char* stored;          // what A's save would have changed
    } cases[] = {
        {"new room",
         [&] {
             rooms = std::make_unique<TFormSalle>(session);
             rooms->BitBtnNouveau->click();
             rooms->EditNom->setText("Salle 9");
             rooms->JvValidateEditCapacite->setText("40");
         },
         [&] { rooms->BitBtnValider->click(); }, "SELECT COUNT(*) FROM salle"},
        {"bank deleted",
         [&] {
             banks = std::make_unique<TFBanque>(session);
             banks->DBGrid1->locate("id", idBanque);
         },
         [&] { banks->BitBtnSupprimer->click(); }, "SELECT COUNT(*) FROM banque"},
        {"level renamed",
         [&] {
             levels = std::make_unique<TFormManageNiveau>(session);
             levels->DBGrid1->locate("code", "6E");
             levels->BitBtnModifier->click();
             levels->EditNom->setText("Sixième année");
         },
         [&] { levels->BitBtnValider->click(); }, "SELECT COUNT(*) FROM niveau WHERE nom = 'Sixième'"},
    };
    // Each withdrawal is run against each case, six runs in all.
    const struct {
        const char* administrator;
        QString told;
    } withdrawals[] = {
        {"UPDATE utilisateur SET etat = '0' WHERE login = 'admin'", SessionRights::AccountDeactivated},
        {"DELETE FROM droits WHERE utilisateur = 'admin'", SessionRights::RightWithdrawn},
    };
    for (const auto& w : withdrawals) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.write) + " / " + w.administrator);
            // A fresh school for each run, since the previous run disabled admin or removed its
            // rights.
            TestServer::instance().emptyDatabase(YearDatabase);
            loadSchool();
            // admin gets back the rights these three saves use before desk A types.
            grantRights("admin", {"GESTION_NIVEAUX", "GESTION_SALLE_DE_CLASSE", "CREATION_DES_FRAIS_EXIGIBLES"});
            messages.clear();
            c.type();
            // Read after A typed and before the withdrawal, so it holds what A's save would
            // change.
            const QString before = year(c.stored).value(0, 0).toString();
            // The administrator's change runs between A's typing and A's save.
            year(w.administrator);
            c.save();
            // Told as a refusal, alone: nothing failed.
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_EQ(messages.last().kind, MessageKind::Warning);
            // The text must equal the SessionRights constant for that withdrawal.
            EXPECT_EQ(messages.last().text, w.told);
            EXPECT_EQ(year(c.stored).value(0, 0).toString(), before);
            EXPECT_EQ(journal().size(), 0);
            EXPECT_FALSE(dataModule->InTransaction());
        }
    }
}

} // namespace
