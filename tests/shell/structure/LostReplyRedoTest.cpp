/*
 * Tests saves whose reply is lost after the server committed them. A relay on the year connection
 * cuts the link right after the commit and refuses new connections, so the form says the work may
 * have been recorded. The relay then accepts connections again and the same form saves once more.
 * That second save must be recognised as the same work. The user is told it was already recorded,
 * the row exists once, the form looks as after a normal save and no transaction stays open. Two
 * other tests check that the typed work is kept, and that another desk's change to a different
 * record is not taken for the lost save.
 */
#include "data/LostReplyOutcome.h"
#include "data/MarkedSave.h"
#include "data/RecordAsRead.h"
#include "data/entities/UniteCEleve.h"
#include "data/entities/UniteCEleveExamen.h"
#include "data/entities/UniteCExamen.h"
#include "data/entities/UniteCFrais.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCSection.h"
#include "data/entities/UniteCSerie.h"
#include "data/ui/EntityCombos.h"
#include "expenses/ChargeU.h"
#include "expenses/UniteCCategorieCharge.h"
#include "expenses/categoriechrgU.h"
#include "expenses/enregcatU.h"
#include "fees/setup/ParametrageFraisParNiveau.h"
#include "fees/setup/UnitAddFraisToNiveau.h"
#include "fees/setup/UnitEditMotifReduction.h"
#include "fees/setup/UnitFraisScolarite.h"
#include "fees/setup/UniteModifLibelleFrais.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupGrid.h"
#include "platform/ui/RadioGroup.h"
#include "shell/admin/EnregUserU.h"
#include "shell/structure/DlgLangue.h"
#include "shell/structure/FormBanque.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UnitCreateNewNiveau.h"
#include "shell/structure/UnitManageClasse.h"
#include "shell/structure/UnitManageNiveau.h"
#include "shell/structure/UniteEditExamen.h"
#include "shell/structure/UniteEditSerie.h"
#include "shell/structure/UniteSalle.h"
#include "platform/ui/ResultGrid.h"
#include "students/exams/SaisiFicheCandidatureExamen.h"
#include "students/groups/NewEditGroupeEleve.h"
#include "students/record/StudentSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// A save whose COMMIT reached the server while the reply was lost, the
// server then out of reach: the user is told it may be recorded. Saved again
// from the same form, it is recognised as his own: told already recorded,
// stored once, never refused as a duplicate of itself.
class LostReplyRedoTest : public StructureFixture {
protected:
    // Every right is granted both in the database and in the session, so no case is refused for
    // lack of a right. The class, level, level-fee and candidacy cases need the language, section
    // and level 6E added here.
    void SetUp() override
    {
        StructureFixture::SetUp();
        grantRights(session.Login, everyRight());
        session.Droits = everyRight();
        francais = addLangue("FR", "Français");
        general = addSection("GEN", "Général", francais);
        addNiveau("6E", "Sixième", 1, general);
    }

    // findText returns -1 when the text is missing, which leaves the combo with no choice rather
    // than another row.
    static void choose(QComboBox* combo, const QString& text)
    {
        combo->setCurrentIndex(combo->findText(text));
    }

    // The save made with its reply lost, then made again once the server answers.
    void saveLostThenAgain(const std::function<void()>& save)
    {
        // The relay lives only for this call. hasCut confirms the commit reached the server before
        // the link was cut, so a save that never committed fails the test here.
        const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
        relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
        save();
        ASSERT_TRUE(relay->hasCut());
        ASSERT_FALSE(messageTexts().isEmpty());
        EXPECT_TRUE(lastMessage().contains("a peut-être été enregistrée")) << lastMessage().toStdString();
        relay->acceptConnections();
        // The first save's messages are cleared, so the caller sees only those of the second save.
        // Connect then reopens the data module's connection for the next case.
        messages.clear();
        save();
        Connect(*dataModule);
    }

    // Ids of the language and section added in SetUp.
    int francais = 0, general = 0;
};

// A creation, or the change of a record's name, saved again from the same form.
TEST_F(LostReplyRedoTest, TypedWorkSavedAgainAfterItsReplyWasLostIsToldRecordedAndStoredOnce)
{
    // The forms are declared outside the table so that a case's open, save and shownSaved lambdas,
    // which capture by reference, reach the same instance. Each form stays alive until the test
    // ends.
    std::unique_ptr<TEnregUser> user;
    std::unique_ptr<TFormEditGroupeEleve> group;
    std::unique_ptr<TFormEditGroupeEleve> renamedGroup;
    std::unique_ptr<TFormFraisScolarite> fee;
    std::unique_ptr<TFormManageClasse> classes;
    std::unique_ptr<TFormManageNiveau> levels;
    std::unique_ptr<TFrmDlgLangue> language;
    std::unique_ptr<TFBanque> banks;
    std::unique_ptr<TFormSalle> rooms;
    std::unique_ptr<TEditSerieEditSerie> series;
    std::unique_ptr<TFormEditExamen> exam;
    std::unique_ptr<TFormCreateNewNiveau> newLevel;
    std::unique_ptr<TFormEditMotifReduction> reason;
    std::unique_ptr<Tcategoriechrg> categories;
    // Category combo handed to Tenregcat; it is checked afterwards for the added category and its
    // id.
    QComboBox chargeCategories;
    std::unique_ptr<Tenregcat> quickCategory;
    std::unique_ptr<TCharge> charges;
    std::unique_ptr<TFormAddFraisToNiveau> levelFee;
    std::unique_ptr<TFormSaisiFicheCandidatureExamen> card;
    std::shared_ptr<TCEleveExamen> candidacy;
    std::unique_ptr<TModifLibelleFrais> feeLabel;
    // These counters show whether a form's list-refresh callback ran after its save.
    int groupListReads = 0;
    int languageListReads = 0;
    int reasonListReads = 0;
    QString levelHandedOver;
    // Each case names a form; open builds it with its work typed, and save presses its save
    // button. recorded is the text the confirmation must name, rows must count exactly 1, and
    // shownSaved checks the form ended as after a successful save.
    const struct {
        const char* what;
        std::function<void()> open;   // the form, its work typed
        std::function<void()> save;
        QString recorded;             // what the user is told is stored
        QString rows;                 // counts the created record
        std::function<bool()> shownSaved;  // the form as after a save
    } cases[] = {
        {"user",
         [&] {
             user = std::make_unique<TEnregUser>(session.Login);
             user->EditLogin->setText("caisse9");
             user->EditNom->setText("Caissier neuf");
             user->EditPassword1->setText("secret9");
             user->EditPassword2->setText("secret9");
         },
         [&] { user->BitBtn1->click(); }, "l'utilisateur « caisse9 » est enregistré.",
         "SELECT COUNT(*) FROM utilisateur WHERE login = 'caisse9'",
         [&] { return user->result() == QDialog::Accepted; }},
        {"group",
         [&] {
             group = std::make_unique<TFormEditGroupeEleve>(session);
             group->RafraichirListe = [&] { ++groupListReads; };
             group->EditGoupeEleve->setText("FAMILLE ABENA");
         },
         [&] { group->BitBtn1->click(); }, "le groupe « FAMILLE ABENA » est enregistré.",
         "SELECT COUNT(*) FROM groupeeleve WHERE nom_groupeeleve = 'FAMILLE ABENA'",
         [&] { return group->EditGoupeEleve->text().isEmpty() && groupListReads > 0; }},
        // After the failure the form asks whether the group is still there:
        // with the server out of reach it cannot say, and the form stays open.
        {"group renamed",
         [&] {
             // The group is inserted directly, so the form renames an existing record rather than
             // creating one.
             const int biya = year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('FAMILLE BIYA')")
                                  .lastInsertId.toInt();
             renamedGroup = std::make_unique<TFormEditGroupeEleve>(session);
             renamedGroup->Charger(std::make_unique<TCGroupeEleve>(biya, "FAMILLE BIYA"));
             renamedGroup->EditGoupeEleve->setText("FAMILLE BIYA-ONANA");
         },
         [&] { renamedGroup->BitBtn1->click(); }, "le groupe « FAMILLE BIYA-ONANA » est enregistré.",
         "SELECT COUNT(*) FROM groupeeleve WHERE nom_groupeeleve = 'FAMILLE BIYA-ONANA'",
         [&] { return renamedGroup->result() == QDialog::Accepted; }},
        {"fee",
         [&] {
             fee = std::make_unique<TFormFraisScolarite>(session.Login);
             fee->Prepare();
             fee->EditLibelle->setText("Pension");
             fee->JvValidateEditMontant->setText("60000");
             fee->JvValidateEditPriorite->setText("1");
         },
         [&] { fee->BitBtnEnregistrer->click(); }, "le frais « Pension » est enregistré.",
         "SELECT COUNT(*) FROM frais WHERE libelle = 'Pension'",
         [&] { return fee->EditLibelle->text().isEmpty(); }},
        {"class",
         [&] {
             classes = std::make_unique<TFormManageClasse>(session);
             classes->BitBtn3->click();
             choose(classes->ComboBoxNiveau, "Sixième");
             choose(classes->ComboBoxLangue, "Français");
             classes->EditCode->setText("6B");
             classes->EditLibelle->setText("Sixième B");
         },
         [&] { classes->BitBtn1->click(); }, "la classe « 6B » est enregistrée.",
         "SELECT COUNT(*) FROM classe WHERE code = '6B'",
         [&] { return classes->EditCode->text().isEmpty() && classes->DBGrid1->result().size() == 1; }},
        {"level",
         [&] {
             levels = std::make_unique<TFormManageNiveau>(session);
             levels->BitBtnNouveau->click();
             choose(levels->ComboBoxSection, "Général");
             levels->EditCode->setText("5E");
             levels->EditNom->setText("Cinquième");
         },
         [&] { levels->BitBtnValider->click(); }, "le niveau « 5E » est enregistré.",
         "SELECT COUNT(*) FROM niveau WHERE code = '5E'",
         [&] { return levels->EditCode->text().isEmpty() && levels->DBGrid1->result().size() == 2; }},
        {"language",
         [&] {
             language = std::make_unique<TFrmDlgLangue>(session);
             language->RefreshList = [&] { ++languageListReads; };
             language->EditCode->setText("EN");
             language->EditLibelle->setText("English");
         },
         [&] { language->BitBtnEnregistrer->click(); }, "« EN » est enregistré.",
         "SELECT COUNT(*) FROM langue WHERE code = 'EN'",
         [&] { return language->EditCode->text().isEmpty() && languageListReads > 0; }},
        {"bank",
         [&] {
             banks = std::make_unique<TFBanque>(session);  // opens on the local cash desk
             banks->BitBtnNouveau->click();
             banks->EditNom->setText("BICEC");
             banks->EditNumeroCompte->setText("10005 00001");
         },
         [&] { banks->BitBtnValider->click(); }, "la banque « BICEC » est enregistrée.",
         "SELECT COUNT(*) FROM banque WHERE nom = 'BICEC'",
         [&] { return banks->EditNom->text().isEmpty() && banks->DBGrid1->result().size() == 2; }},
        {"room",
         [&] {
             rooms = std::make_unique<TFormSalle>(session);
             rooms->BitBtnNouveau->click();
             rooms->EditNom->setText("Salle 12");
         },
         [&] { rooms->BitBtnValider->click(); }, "la salle « Salle 12 » est enregistrée.",
         "SELECT COUNT(*) FROM salle WHERE nom = 'Salle 12'",
         [&] { return rooms->EditNom->text().isEmpty() && rooms->DBGrid1->result().size() == 1; }},
        {"series",
         [&] {
             series = std::make_unique<TEditSerieEditSerie>(session.Login);
             series->Edit1->setText("TI");
         },
         [&] { series->BitBtn1->click(); }, "la série « TI » est enregistrée.",
         "SELECT COUNT(*) FROM series WHERE nom = 'TI'", [&] { return series->Edit1->text().isEmpty(); }},
        {"exam",
         [&] {
             addSerie("A4");
             exam = std::make_unique<TFormEditExamen>(session.Login);
             exam->Edit1->setText("BAC");
             // AddSerie fills the list without opening the series picker. The rows query joins the
             // link table, so an exam saved without its series would count 0.
             exam->AddSerie("A4");
         },
         [&] { exam->BitBtn1->click(); }, "l'examen « BAC » est enregistré.",
         "SELECT COUNT(*) FROM examens E INNER JOIN examens_series ES ON ES.num_examen = E.num WHERE E.nom = 'BAC'",
         [&] { return exam->Edit1->text().isEmpty() && exam->ListBox1->count() == 0; }},
        {"level from the classes form",
         [&] {
             newLevel = std::make_unique<TFormCreateNewNiveau>(session.Login);
             // shownSaved checks that the created level's code reached this callback.
             newLevel->NiveauCree = [&](std::shared_ptr<TCNiveau> niveau) { levelHandedOver = niveau->GetCode(); };
             newLevel->OrdreCourant = 3;
             TCSection::LoadCombobox(newLevel->ComboBoxSection, session.Annee, false);
             choose(newLevel->ComboBoxSection, "Général");
             newLevel->EditCode->setText("4E");
             newLevel->EditNom->setText("Quatrième");
         },
         [&] { newLevel->BitBtn1->click(); }, "le niveau « 4E » est enregistré.",
         "SELECT COUNT(*) FROM niveau WHERE code = '4E'", [&] { return levelHandedOver == "4E"; }},
        {"reduction reason",
         [&] {
             reason = std::make_unique<TFormEditMotifReduction>(session);
             reason->RafraichirListe = [&] { ++reasonListReads; };
             reason->EditMotifReduction->setText("Enfant du personnel");
             reason->JvValidateEdit1->setText("5000");
         },
         [&] { reason->BitBtn1->click(); }, "le motif de réduction « Enfant du personnel » est enregistré.",
         "SELECT COUNT(*) FROM motif_reduction WHERE motif = 'Enfant du personnel'",
         [&] { return reason->EditMotifReduction->text().isEmpty() && reasonListReads > 0; }},
        {"expense category",
         [&] {
             categories = std::make_unique<Tcategoriechrg>(session);
             categories->Prepare();
             categories->BitBtn1->click();
             categories->CategorieChargeEdit->setText("Entretien");
         },
         [&] { categories->BitBtn5->click(); }, "la catégorie de charge « Entretien » est enregistrée.",
         "SELECT COUNT(*) FROM catcharge WHERE lib = 'Entretien'",
         [&] {
             return categories->CategorieChargeEdit->text().isEmpty() && categories->DBGrid1->Rows().size() == 1;
         }},
        {"expense category from the charges form",
         [&] {
             quickCategory = std::make_unique<Tenregcat>(session, &chargeCategories);
             quickCategory->CategorieEdit->setText("Assurances");
         },
         [&] { quickCategory->BitBtn1->click(); }, "la catégorie de charge « Assurances » est enregistrée.",
         "SELECT COUNT(*) FROM catcharge WHERE lib = 'Assurances'",
         [&] {
             // The charges form gets the category under its stored id.
             const auto added = Entity::CurrentObject<TCCategorieCharge>(&chargeCategories);
             return quickCategory->result() == QDialog::Accepted && chargeCategories.count() == 1 && added
                    && added->GetId() == year("SELECT id FROM catcharge WHERE lib = 'Assurances'").value(0, 0).toInt();
         }},
        {"charge",
         [&] {
             charges = std::make_unique<TCharge>(session);
             charges->Prepare();
             charges->BitBtn1->click();
             charges->ChargeEdit->setText("Craies");
         },
         [&] { charges->BitBtn5->click(); }, "la charge « Craies » est enregistrée.",
         "SELECT COUNT(*) FROM charge WHERE lib = 'Craies'",
         [&] { return charges->ChargeEdit->text().isEmpty() && charges->DBGrid1->Rows().size() == 1; }},
        {"fee of a level",
         [&] {
             year("INSERT INTO frais (libelle, montant, priorite) VALUES ('Cantine', 20000, 2)");
             levelFee = std::make_unique<TFormAddFraisToNiveau>(session.Annee);
             // The level, its fee links and the login are set by hand. The combo lists only fees
             // not yet tied to 6E, so Cantine must appear in it. rows counts valid links only.
             levelFee->CNiveau = std::make_shared<TCNiveau>("6E", "Sixième", 1);
             levelFee->LiensLus = ParametrageFraisParNiveau::LiensDuNiveau("6E");
             levelFee->Login = session.Login;
             TCFrais::LoadComboBoxFraisNotInNiveau(levelFee->ComboBoxFrais, "6E", session.Annee, false);
             choose(levelFee->ComboBoxFrais, "Cantine");
         },
         [&] { levelFee->BitBtn1->click(); }, "le frais « Cantine » est rattaché au niveau.",
         "SELECT COUNT(*) FROM frais_niveau FN INNER JOIN frais F ON F.id = FN.id_frais "
         "WHERE F.libelle = 'Cantine' AND FN.code_niveau = '6E' AND FN.etat = 'V'",
         [&] { return levelFee->result() == QDialog::Accepted; }},
        {"candidacy",
         [&] {
             // Class 6A and pupil 12A001 are added so the candidacy has a pupil in the year.
             addClasse("6A", "Sixième A", "6E", francais);
             addEleve("12A001", "6A", "F", true);
             const int probatoire = addSerie("Probatoire");
             const int examen = addExamen("PROBATOIRE", {probatoire});
             candidacy = std::make_shared<TCEleveExamen>(
                 0,
                 std::make_shared<TCEleve>("12A001", "AWA", "Marie", "0", "1", "F", "Douala", QDate(2000, 1, 2)),
                 std::make_shared<TCExamen>(examen, "PROBATOIRE"), std::make_shared<TCSerie>(probatoire, "Probatoire"),
                 "A", "", "");
             StudentSession students;
             // Copies the user session into the StudentSession through its UserSession base, so
             // the card runs with the same login, year and rights.
             static_cast<UserSession&>(students) = session;
             card = std::make_unique<TFormSaisiFicheCandidatureExamen>(students);
             card->Ouvrir(candidacy.get());
         },
         [&] { card->BitBtn1->click(); }, "la fiche de candidature de l'élève 12A001 est enregistrée.",
         "SELECT COUNT(*) FROM eleve_examen WHERE mat_eleve = '12A001'",
         [&] { return card->result() == QDialog::Accepted; }},
        {"fee renamed",
         [&] {
             const int transport = year("INSERT INTO frais (libelle, montant, priorite) VALUES ('Transport', 30000, 3)")
                                       .lastInsertId.toInt();
             feeLabel = std::make_unique<TModifLibelleFrais>(session.Login);
             feeLabel->Charger(transport);
             feeLabel->EditLibelle->setText("Transport scolaire");
         },
         [&] { feeLabel->BitBtn1->click(); }, "le frais « Transport scolaire » est enregistré.",
         "SELECT COUNT(*) FROM frais WHERE libelle = 'Transport scolaire'",
         [&] { return feeLabel->result() == QDialog::Accepted; }},
    };
    // For each case: open the form, lose the reply and save again. Then expect only the
    // RecordedBefore message, one row, the form as saved and no open transaction. Messages are
    // cleared so the next case starts empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        saveLostThenAgain(c.save);
        EXPECT_EQ(messageTexts(), QStringList{LostReplyOutcome::RecordedBefore(c.recorded)});
        EXPECT_EQ(year(c.rows).value(0, 0).toInt(), 1);
        EXPECT_TRUE(c.shownSaved());
        EXPECT_FALSE(dataModule->InTransaction());
        messages.clear();
    }
}

// A series or exam dialog empties itself after a failed save; after one the
// server may hold it keeps what was typed, the same work for the next click.
TEST_F(LostReplyRedoTest, ASeriesOrExamOfUnknownOutcomeKeepsWhatWasTyped)
{
    // Each dialog gets one save with a lost reply and no second save. Afterwards each keeps its
    // typed name, and the exam keeps its one series.
    addSerie("A4");
    TEditSerieEditSerie series(session.Login);
    series.Edit1->setText("TI");
    TFormEditExamen exam(session.Login);
    exam.Edit1->setText("BAC");
    exam.AddSerie("A4");
    for (QPushButton* save : {series.BitBtn1, exam.BitBtn1}) {
        const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
        relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
        save->click();
        ASSERT_TRUE(relay->hasCut());
        EXPECT_TRUE(lastMessage().contains("a peut-être été enregistrée")) << lastMessage().toStdString();
        relay->acceptConnections();
        // Reconnecting each time lets the exam's save go through a new relay.
        Connect(*dataModule);
    }
    EXPECT_EQ(series.Edit1->text(), "TI");
    EXPECT_EQ(exam.Edit1->text(), "BAC");
    EXPECT_EQ(exam.ListBox1->count(), 1);
}

// The workstation's unsettled save was a group's: a level another desk
// renamed since the form read it is that desk's change, not this one's.
TEST_F(LostReplyRedoTest, AnotherDesksChangeIsNotTakenForTheUnsettledSaveOfAnotherRecord)
{
    // The levels form opens 6E for modifying and reads its row before the group's save.
    TFormManageNiveau levels(session);
    levels.DBGrid1->locate("code", "6E");
    levels.BitBtnModifier->click();

    TFormEditGroupeEleve group(session);
    group.EditGoupeEleve->setText("FAMILLE ABENA");
    {
        const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
        relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
        group.BitBtn1->click();
        ASSERT_TRUE(relay->hasCut());
        relay->acceptConnections();
        Connect(*dataModule);
    }
    // Another desk renames 6E after the form read it.
    year("UPDATE niveau SET nom = 'Classe de sixième' WHERE code = '6E'");
    messages.clear();
    levels.EditNom->setText("Sixième année");
    levels.BitBtnValider->click();

    // Exactly one message is expected: the change-elsewhere refusal, not the lost-save wording.
    // The other desk's name is left in place.
    ASSERT_EQ(messages.size(), 1) << messageTexts().join("\n").toStdString();
    EXPECT_TRUE(lastMessage().contains(RecordAsRead::ChangedElsewhere("ce niveau"))) << lastMessage().toStdString();
    EXPECT_FALSE(lastMessage().contains(OwnLostSaveChangedTheRecord()));
    EXPECT_EQ(year("SELECT nom FROM niveau WHERE code = '6E'").value(0, 0).toString(), "Classe de sixième");
}

} // namespace
