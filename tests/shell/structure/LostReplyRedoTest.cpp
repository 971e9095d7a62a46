#include "data/LostReplyOutcome.h"
#include "data/MarkedSave.h"
#include "data/RecordAsRead.h"
#include "fees/setup/UnitFraisScolarite.h"
#include "forms/FeeNumberEdit.h"
#include "shell/admin/EnregUserU.h"
#include "shell/structure/DlgLangue.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UnitManageClasse.h"
#include "shell/structure/UnitManageNiveau.h"
#include "platform/ui/ResultGrid.h"
#include "students/groups/NewEditGroupeEleve.h"

#include <QComboBox>
#include <QLineEdit>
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
    void SetUp() override
    {
        StructureFixture::SetUp();
        grantRights(session.Login, everyRight());
        session.Droits = everyRight();
        francais = addLangue("FR", "Français");
        general = addSection("GEN", "Général", francais);
        addNiveau("6E", "Sixième", 1, general);
    }

    static void choose(QComboBox* combo, const QString& text)
    {
        combo->setCurrentIndex(combo->findText(text));
    }

    // The save made with its reply lost, then made again once the server answers.
    void saveLostThenAgain(const std::function<void()>& save)
    {
        const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
        relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
        save();
        ASSERT_TRUE(relay->hasCut());
        ASSERT_FALSE(messageTexts().isEmpty());
        EXPECT_TRUE(lastMessage().contains("a peut-être été enregistrée")) << lastMessage().toStdString();
        relay->acceptConnections();
        messages.clear();
        save();
        Connect(*dataModule);
    }

    int francais = 0, general = 0;
};

TEST_F(LostReplyRedoTest, ACreationSavedAgainAfterItsReplyWasLostIsToldRecordedAndStoredOnce)
{
    std::unique_ptr<TEnregUser> user;
    std::unique_ptr<TFormEditGroupeEleve> group;
    std::unique_ptr<TFormFraisScolarite> fee;
    std::unique_ptr<TFormManageClasse> classes;
    std::unique_ptr<TFormManageNiveau> levels;
    std::unique_ptr<TFrmDlgLangue> language;
    int groupListReads = 0;
    int languageListReads = 0;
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
    };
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

// The workstation's unsettled save was a group's: a level another desk
// renamed since the form read it is that desk's change, not this one's.
TEST_F(LostReplyRedoTest, AnotherDesksChangeIsNotTakenForTheUnsettledSaveOfAnotherRecord)
{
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
    year("UPDATE niveau SET nom = 'Classe de sixième' WHERE code = '6E'");
    messages.clear();
    levels.EditNom->setText("Sixième année");
    levels.BitBtnValider->click();

    ASSERT_EQ(messages.size(), 1) << messageTexts().join("\n").toStdString();
    EXPECT_TRUE(lastMessage().contains(RecordAsRead::ChangedElsewhere("ce niveau"))) << lastMessage().toStdString();
    EXPECT_FALSE(lastMessage().contains(OwnLostSaveChangedTheRecord()));
    EXPECT_EQ(year("SELECT nom FROM niveau WHERE code = '6E'").value(0, 0).toString(), "Classe de sixième");
}

} // namespace
