/*
 * Tests cover the rights catalogue, the tick and untick rules, and the rights assignment form. The
 * first two tests call RightBoxes, RightsPages and ApplyRightBoxClick directly, with boxNamed and
 * pageOf finding a box by its caption within a page and a page by its tab and inner captions. The
 * fixture tests seed users and rights and set the session login to "directeur", who holds every
 * right. They then queue an action for the form, run its menu command, and compare the rows of the
 * droits table read back in order.
 */
#include "forms/ApplicationTitle.h"
#include "shell/admin/AdministrationFixture.h"
#include "shell/admin/AttributionDroitsU.h"
#include "data/RightsCatalogue.h"
#include "shell/admin/RightsRules.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>

namespace {

const QString rightsItem = "AdministrationUtilisateurDroits";

// A caption alone can occur on more than one page, so the page is part of the lookup.
const RightBox& boxNamed(const QString& caption, int page)
{
    for (const RightBox& box : RightBoxes()) {
        if (box.caption == caption && box.page == page)
            return box;
    }
    ADD_FAILURE() << "no box " << caption.toStdString();
    // Records the failure but still returns a reference, so the caller can go on without undefined
    // behavior.
    return RightBoxes().first();
}

// The inner caption defaults to empty, which matches pages with no inner tab.
int pageOf(const QString& tabCaption, const QString& innerCaption = QString())
{
    for (int page = 0; page < RightsPages().size(); ++page) {
        if (RightsPages().at(page).tabCaption == tabCaption
            && RightsPages().at(page).innerCaption == innerCaption)
            return page;
    }
    ADD_FAILURE() << "no page " << tabCaption.toStdString();
    return 0;
}

TEST(RightsCatalogueTest, NinetyKeysOnNinetyOneBoxesEachDependencyOnARealKey)
{
    QSet<QString> keys;
    QSet<QString> names;
    for (const RightBox& box : RightBoxes()) {
        keys.insert(box.key);
        names.insert(box.objectName);
    }
    // 91 boxes with 91 distinct object names but 90 keys: exactly one key is shared by two boxes.
    EXPECT_EQ(RightBoxes().size(), 91);
    EXPECT_EQ(keys.size(), 90);
    EXPECT_EQ(names.size(), 91);
    for (const RightBox& box : RightBoxes()) {
        // Every key a box ticks or unticks must itself belong to a box.
        for (const QString& key : box.ticks + box.unticks)
            EXPECT_TRUE(keys.contains(key)) << box.key.toStdString() << " -> " << key.toStdString();
    }
}

TEST(RightsRulesTest, TickingBringsWhatARightNeedsAndUntickingTakesWhatNeedsIt)
{
    const int eleves = pageOf("Elèves");
    const int discipline = pageOf("ORVANE Selvarin", "Discipline");
    const int autres = pageOf("Autres Privillèges");
    struct Case {
        QStringList before;
        QString caption;
        int page;
        bool ticked;
        QStringList after;
    };
    // Each case gives the rights held before, the box clicked, whether it becomes ticked, and the
    // expected ordered result; ticking appends the key and its prerequisites, and ticking a held
    // key adds no duplicate.
    const QList<Case> cases = {
        {{}, "Modification de la photo", eleves, true,
         {"ELEVE_MODIFICATION_PHOTO", "ELEVE_CONSULTATION", "ELEVE_MODIFICATION"}},
        // Unticking goes one level: the transfer and the deletion stay.
        {{"ELEVE_CONSULTATION", "ELEVE_MODIFICATION", "ELEVE_MODIFICATION_PHOTO", "ELEVE_TRANSFERT",
          "ELEVE_SUPPRESSION"},
         "Consultation", eleves, false, {"ELEVE_TRANSFERT", "ELEVE_SUPPRESSION"}},
        {{"ELEVE_CONSULTATION", "ELEVE_MODIFICATION", "ELEVE_TRANSFERT"}, "Modification", eleves,
         false, {"ELEVE_CONSULTATION"}},
        {{"DISCIPLINE_CONSULTER_CONDUITE"}, "Annulation de la discipline des élèves", discipline,
         true, {"DISCIPLINE_CONSULTER_CONDUITE", "DISC_ANNULATION_ELEVE"}},
        {{"DISCIPLINE_CONSULTER_CONDUITE", "DISC_ANNULATION_ELEVE", "DISC_SAISIE_ELEVE", "NOTE_SAISIE"},
         "Consulter la conduite des élèves", discipline, false, {"NOTE_SAISIE"}},
        {{}, "Impression des certificats de scolarité", autres, true,
         {"IMPRESSION_CERIFICAT_SCOLARITE", "ELEVE_CONSULTATION"}},
        {{}, "Modifier les Archives", autres, true,
         {"MODIFIER_LES_ARCHIVES", "CONSULTER_LES_ARCHIVES", "IMPRIMER_LES_ARCHIVES"}},
        {{"CONSULTER_LES_ARCHIVES", "IMPRIMER_LES_ARCHIVES", "MODIFIER_LES_ARCHIVES"},
         "Consulter les Archives", autres, false, {"MODIFIER_LES_ARCHIVES"}},
        {{"NOTE_IMPRESSION"}, "Gestion des dépenses", pageOf("ORVANE Calvorine", "Autres"), false,
         {}},
        {{"ELEVE_AJOUT"}, "Ajout", eleves, true, {"ELEVE_AJOUT"}},
    };
    for (const Case& c : cases) {
        // The comparison is on the ordered list, so the order in which keys are appended is part
        // of the rule.
        EXPECT_EQ(ApplyRightBoxClick(c.before, boxNamed(c.caption, c.page), c.ticked), c.after)
            << c.caption.toStdString() << (c.ticked ? " ticked" : " unticked");
    }
}

class RightsEditorTest : public AdministrationFixture {
protected:
    void SetUp() override
    {
        AdministrationFixture::SetUp();
        // Arguments: login, password, state, a further flag and display name; "parti" is inactive.
        addUser("caisse", "caisse", "1", "0", "Bernard Caisse");
        addUser("admin", "secret", "1", "0", "Administrateur");
        addUser("parti", "parti", "0", "0", "Aaron Parti");
        addRights("caisse", {"NOTE_IMPRESSION", "PARAMETRES_COMPETENCES"});
        addRights("admin", {"USR_CREATION"});
        // Who gives the rights holds them all: nobody gives a right he lacks.
        addUser("directeur", "directeur", "1", "0", "Zoé Directrice");
        addRights("directeur", everyRight());
        // The form is opened as "directeur", who holds every right.
        accueil->Login = "directeur";
    }

    static QCheckBox* box(QDialog* form, const QString& name) { return Child<QCheckBox>(form, name); }

    // Ordered by the query, so results do not depend on the order of inserts.
    QStringList storedRights(const QString& login)
    {
        const SqlResult rows =
            year("SELECT droit FROM droits WHERE utilisateur = ? ORDER BY droit", {login});
        QStringList rights;
        for (const QVariant& right : rows.column("droit"))
            rights.append(right.toString());
        return rights;
    }

    // Takes its argument by value and returns the sorted copy, leaving the caller's list
    // untouched.
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
};

TEST_F(RightsEditorTest, OpensOnTheFirstActiveUserWithHisRightsTicked)
{
    driver.then([](QDialog* dialog) {
        auto* form = static_cast<TAttributionDroitsForm*>(dialog);
        EXPECT_EQ(form->windowTitle(), ApplicationTitle() + " - Gestion des droits des utilisateurs");
        // The three active users are admin, caisse and directeur; by name "Administrateur" sorts
        // first and is selected on opening.
        EXPECT_EQ(form->ComboBoxUtilisateur->count(), 3); // active users only, by name
        EXPECT_EQ(form->ComboBoxUtilisateur->currentText(), "Administrateur");
        EXPECT_EQ(form->PageContro->currentWidget(), form->TabSheetCalvorine);
        EXPECT_TRUE(box(form, "CheckBoxUSR_CREATION")->isChecked());
        EXPECT_FALSE(box(form, "CheckBoxGestionDepenses")->isChecked());

        form->ComboBoxUtilisateur->setCurrentIndex(1);
        // Changing the index alone does not reload the ticks here; the change handler is called
        // explicitly.
        form->ComboBoxUtilisateurChange();
        EXPECT_EQ(form->ListeDroit, QStringList({"NOTE_IMPRESSION", "PARAMETRES_COMPETENCES"}));
        EXPECT_FALSE(box(form, "CheckBoxUSR_CREATION")->isChecked());
        // One key, two boxes: expense management and the marks' printing.
        EXPECT_TRUE(box(form, "CheckBoxGestionDepenses")->isChecked());
        EXPECT_TRUE(box(form, "CheckBoxNOTE_IMPRESSION")->isChecked());
        EXPECT_TRUE(box(form, "CheckBoxPARAMETRES_COMPETENCES")->isChecked());
        EXPECT_EQ(box(form, "CheckBoxPARAMETRES_COMPETENCES")->text(), "Paramétrer les compétences");
        EXPECT_TRUE(form->ButtonEnregistrerCalvorine->isEnabled());
    });
    runCommand(rightsItem);
}

TEST_F(RightsEditorTest, ClicksApplyTheRulesAndTheSaveReplacesTheUsersRights)
{
    driver.then([this](QDialog* dialog) {
        auto* form = static_cast<TAttributionDroitsForm*>(dialog);
        form->ComboBoxUtilisateur->setCurrentIndex(1); // caisse
        form->ComboBoxUtilisateurChange();

        auto* selectAllEleves = box(form, "CheckBoxToutSelectionnerEleves");
        EXPECT_EQ(selectAllEleves->checkState(), Qt::Unchecked);
        // Ticking the photo right also ticks the rights it needs, and the page's select-all turns
        // half-ticked.
        box(form, "CheckBoxELEVE_MODIFICATION_PHOTO")->click();
        EXPECT_TRUE(box(form, "CheckBoxELEVE_CONSULTATION")->isChecked());
        EXPECT_TRUE(box(form, "CheckBoxELEVE_MODIFICATION")->isChecked());
        EXPECT_EQ(selectAllEleves->checkState(), Qt::PartiallyChecked);

        // Unticking consultation removes the rights that depend on it.
        box(form, "CheckBoxELEVE_CONSULTATION")->click();
        EXPECT_FALSE(box(form, "CheckBoxELEVE_MODIFICATION_PHOTO")->isChecked());
        EXPECT_FALSE(box(form, "CheckBoxELEVE_MODIFICATION")->isChecked());

        // A box of another tab that ticks "Consultation" grays the students' select-all too.
        selectAllEleves->setCheckState(Qt::Unchecked);
        box(form, "CheckBoxIMPRESSION_CERIFICAT_SCOLARITE")->click();
        EXPECT_TRUE(box(form, "CheckBoxELEVE_CONSULTATION")->isChecked());
        EXPECT_EQ(selectAllEleves->checkState(), Qt::PartiallyChecked);

        box(form, "CheckBoxGestionDepenses")->click(); // unticks NOTE_IMPRESSION
        EXPECT_FALSE(box(form, "CheckBoxNOTE_IMPRESSION")->isChecked());
        box(form, "CheckBoxVERSEMENT_AJOUT")->click();
        form->ButtonEnregistrerCalvorine->click();
    });
    runCommand(rightsItem);
    EXPECT_TRUE(messages.isEmpty());
    // NOTE_IMPRESSION is gone with the expense box, the certificate brought its consultation, and
    // the added payment right is stored; admin's rights are untouched.
    EXPECT_EQ(storedRights("caisse"),
              QStringList({"ELEVE_CONSULTATION", "IMPRESSION_CERIFICAT_SCOLARITE",
                           "PARAMETRES_COMPETENCES", "VERSEMENT_AJOUT"}));
    EXPECT_EQ(storedRights("admin"), QStringList({"USR_CREATION"}));
    // Saving rights writes no journal line.
    EXPECT_TRUE(journalLines().isEmpty());
}

// The fixture's own connection plays another desk changing the same user's
// rights while the form is open.
TEST_F(RightsEditorTest, ASaveOverAnotherDesksChangeIsRefusedThenKeepsBothChanges)
{
    driver.then([this](QDialog* dialog) {
        auto* form = static_cast<TAttributionDroitsForm*>(dialog);
        form->ComboBoxUtilisateur->setCurrentIndex(1); // caisse
        form->ComboBoxUtilisateurChange();
        box(form, "CheckBoxVERSEMENT_AJOUT")->click();
        // Another desk's insert through the fixture's connection, made while the form holds its
        // own ticks.
        year("INSERT INTO droits (utilisateur, droit) VALUES ('caisse', 'USR_CREATION')");
        form->ButtonEnregistrerCalvorine->click();

        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, MessageKind::Warning);
        EXPECT_TRUE(messages[0].text.startsWith("Un autre poste a modifié les droits de cet utilisateur"));
        // The refused save wrote none of its own changes; the form reloads the other desk's right
        // and keeps its unsaved tick.
        EXPECT_EQ(storedRights("caisse"), QStringList({"NOTE_IMPRESSION", "PARAMETRES_COMPETENCES", "USR_CREATION"}));
        // The other desk's right shown, his own tick kept.
        EXPECT_TRUE(box(form, "CheckBoxUSR_CREATION")->isChecked());
        EXPECT_TRUE(box(form, "CheckBoxVERSEMENT_AJOUT")->isChecked());

        messages.clear();
        // The second save is accepted and stores the union of both changes.
        form->ButtonEnregistrerCalvorine->click();
        EXPECT_TRUE(messages.isEmpty());
    });
    runCommand(rightsItem);
    EXPECT_EQ(storedRights("caisse"), QStringList({"NOTE_IMPRESSION", "PARAMETRES_COMPETENCES", "USR_CREATION",
                                                   "VERSEMENT_AJOUT"}));
}

// The select-all box shows its page: ticked when every box is, unticked when
// none is, half-ticked between.
TEST_F(RightsEditorTest, SelectAllTicksOrUnticksEveryBoxOfItsPageAndShowsWhatThePageHolds)
{
    driver.then([](QDialog* dialog) {
        auto* form = static_cast<TAttributionDroitsForm*>(dialog);
        // Admin's USR_CREATION lies on another page, so this page starts unticked.
        auto* selectAll = box(form, "CheckBoxToutSelectionnerBase");
        EXPECT_EQ(selectAll->checkState(), Qt::Unchecked);
        selectAll->click();
        // The page holds six boxes; the seventh right is admin's own USR_CREATION, which stays
        // through every click below.
        EXPECT_EQ(sorted(form->ListeDroit),
                  sorted({"USR_CREATION", "GESTION_SECTIONS", "GESTION_NIVEAUX",
                          "GESTION_SALLE_DE_CLASSE", "GESTION_CLASSES", "GESTION_PERSONNEL",
                          "GESTION_MATIERES_LECONS"}));
        EXPECT_EQ(selectAll->checkState(), Qt::Checked);
        box(form, "CheckBoxGESTION_CLASSES")->click();
        EXPECT_EQ(selectAll->checkState(), Qt::PartiallyChecked);
        selectAll->click(); // half-ticked: a click ticks the page again
        EXPECT_EQ(form->ListeDroit.size(), 7);
        EXPECT_EQ(selectAll->checkState(), Qt::Checked);
        selectAll->click(); // ticked: a click unticks the page
        EXPECT_EQ(form->ListeDroit, QStringList({"USR_CREATION"}));
        EXPECT_FALSE(box(form, "CheckBoxGESTION_CLASSES")->isChecked());
        EXPECT_EQ(selectAll->checkState(), Qt::Unchecked);

        // Every box of the students' page with its rules, in display order.
        box(form, "CheckBoxToutSelectionnerEleves")->click();
        // USR_CREATION plus the twelve keys of the students' page, prerequisites included.
        EXPECT_EQ(form->ListeDroit.size(), 1 + 12);
        box(form, "CheckBoxToutSelectionnerVersements")->click();
        EXPECT_TRUE(form->ListeDroit.contains("VERSEMENT_ANNULE"));
        form->ButtonEnregistrerCalvorine->click();
    });
    runCommand(rightsItem);
    // USR_CREATION, twelve student keys and seven payment keys, none shared.
    EXPECT_EQ(storedRights("admin").size(), 1 + 12 + 7);
}

TEST_F(RightsEditorTest, SavingNoRightAsksFirstWithTheQuotedName)
{
    // The apostrophe in the name is doubled inside the quoted name of the confirmation message.
    addUser("o'neil", "oneil", "1", "0", "A l'Oneil");
    addRights("o'neil", {"ELEVE_AJOUT"});
    driver.then([this](QDialog* dialog) {
        auto* form = static_cast<TAttributionDroitsForm*>(dialog);
        ASSERT_EQ(form->ComboBoxUtilisateur->currentText(), "A l'Oneil");
        box(form, "CheckBoxELEVE_AJOUT")->click();
        // Answering No restores the stored rights in the form and writes nothing.
        answers = {MessageAnswer::No};
        form->ButtonEnregistrerCalvorine->click();
        EXPECT_EQ(lastMessage(),
                  "L'utilisateur 'A l''Oneil' n'aura plus de droits, voulez-vous continuer?");
        EXPECT_EQ(form->ListeDroit, QStringList({"ELEVE_AJOUT"})); // stored rights back
        EXPECT_TRUE(box(form, "CheckBoxELEVE_AJOUT")->isChecked());
        EXPECT_EQ(storedRights("o'neil"), QStringList({"ELEVE_AJOUT"}));

        box(form, "CheckBoxELEVE_AJOUT")->click();
        // No answer is queued, so the confirmation goes ahead and the user's rights are deleted.
        form->ButtonEnregistrerCalvorine->click(); // Yes
        EXPECT_TRUE(storedRights("o'neil").isEmpty());

        // Ticking entry brings consultation with it, so both keys are stored.
        box(form, "CheckBoxNOTE_SAISIE")->click();
        form->ButtonEnregistrerCalvorine->click();
    });
    runCommand(rightsItem);
    EXPECT_EQ(storedRights("o'neil"), QStringList({"NOTE_CONSULTATION", "NOTE_SAISIE"}));
}

TEST_F(RightsEditorTest, FailedSaveKeepsTheStoredRightsAndTheWorkingList)
{
    // The trigger makes every insert into droits fail, so the save fails partway through.
    year("CREATE TRIGGER refuse_droit BEFORE INSERT ON droits FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'droit refuse'");
    // The guard drops the trigger even when an ASSERT leaves the test early.
    const auto dropTrigger = qScopeGuard([this] { year("DROP TRIGGER IF EXISTS refuse_droit"); });
    driver.then([this](QDialog* dialog) {
        auto* form = static_cast<TAttributionDroitsForm*>(dialog);
        box(form, "CheckBoxJOURNAL_CONSULTATION")->click();
        form->ButtonEnregistrerCalvorine->click();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.last().kind, MessageKind::Error);
        // A failure, its heading a sentence of its own.
        EXPECT_TRUE(lastMessage().startsWith("Opération annulée. Une erreur s'est produite.\r\n"))
            << lastMessage().toStdString();
        EXPECT_TRUE(lastMessage().contains("droit refuse"));
        // The working list keeps the new tick after the failure.
        EXPECT_EQ(form->ListeDroit, QStringList({"USR_CREATION", "JOURNAL_CONSULTATION"}));
    });
    runCommand(rightsItem);
    // The stored rights are unchanged and no transaction is left open, so the failed save was
    // rolled back.
    EXPECT_EQ(storedRights("admin"), QStringList({"USR_CREATION"}));
    EXPECT_FALSE(dataModule->InTransaction());
}

TEST_F(RightsEditorTest, YearThatMayNotChangeDisablesTheTabsAndBothSaveButtons)
{
    // A year that may not change disables editing while the form still opens.
    accueil->CanEditArchive = false;
    driver.then([](QDialog* dialog) {
        auto* form = static_cast<TAttributionDroitsForm*>(dialog);
        for (QWidget* tab : form->TabSheets())
            EXPECT_FALSE(tab->isEnabled()) << tab->objectName().toStdString();
        EXPECT_FALSE(form->ButtonEnregistrer->isEnabled());
        EXPECT_FALSE(form->ButtonEnregistrerCalvorine->isEnabled());
        EXPECT_TRUE(form->Button1->isEnabled());
    });
    runCommand(rightsItem);
}

TEST_F(RightsEditorTest, WithoutActiveUserTheEditorDoesNotOpen)
{
    // With every user inactive the form has nobody to show.
    year("UPDATE utilisateur SET etat = '0'");
    runCommand(rightsItem);
    EXPECT_EQ(messageTexts(), QStringList({"Aucun utilisateur n'est enregistré."}));
    EXPECT_EQ(messages.last().kind, MessageKind::Plain);
    // Only the plain message appears; no dialog opened.
    EXPECT_TRUE(driver.opened.isEmpty());
}

// An administrator creates a cashier, gives him the payment right, and the
// cashier's next login shows the payment items of the menu.
TEST_F(RightsEditorTest, NewCashierWithThePaymentRightSeesThePaymentMenu)
{
    // Goes through the full start-up and login, so the session rights come from the database.
    addYear(Year, true);
    setEstablishment("Lycée de Test");
    startUp();
    login("directeur", "directeur");
    ASSERT_TRUE(accueil->isVisible());

    // The user list's action queues the creation form's action, then clicks ButtonNouveau to open
    // that form.
    driver.then([this](QDialog* list) {
        driver.then([](QDialog* form) {
            Child<QLineEdit>(form, "EditLogin")->setText("guichet");
            Child<QLineEdit>(form, "EditNom")->setText("Guichet Un");
            Child<QLineEdit>(form, "EditPassword1")->setText("guichet1");
            Child<QLineEdit>(form, "EditPassword2")->setText("guichet1");
            Child<QPushButton>(form, "BitBtn1")->click();
        });
        Child<QPushButton>(list, "ButtonNouveau")->click();
    });
    runCommand("AdministrationUtilisateurConsulterMenuItem");

    driver.then([](QDialog* dialog) {
        auto* form = static_cast<TAttributionDroitsForm*>(dialog);
        // The new user is found by display name, since its position in the sorted list depends on
        // the other users.
        form->ComboBoxUtilisateur->setCurrentIndex(form->ComboBoxUtilisateur->findText("Guichet Un"));
        form->ComboBoxUtilisateurChange();
        box(form, "CheckBoxVERSEMENT_AJOUT")->click();
        form->ButtonEnregistrerCalvorine->click();
    });
    runCommand(rightsItem);

    // Logging out and in again reloads the rights for the new session.
    accueil->FichierDeconnexionMenuItemClick();
    login("guichet", "guichet1");
    ASSERT_EQ(accueil->Login, "guichet");
    EXPECT_EQ(accueil->Droits, QStringList({"VERSEMENT_AJOUT"}));
    // The payment items follow VERSEMENT_AJOUT, while consultation and administration stay hidden
    // without their rights.
    EXPECT_TRUE(accueil->MenuItem("ScolaritePensionMenuItem")->isVisible());
    EXPECT_TRUE(accueil->MenuItem("MenuVersementNouveau")->isVisible());
    EXPECT_TRUE(accueil->MenuItem("Noveaupourungroupedlve1")->isVisible());
    EXPECT_FALSE(accueil->MenuItem("MenuVersementConsulter")->isVisible());
    EXPECT_FALSE(accueil->MenuItem("AdministrationUtilisateurMenuItem")->isVisible());
}

} // namespace
