#include "forms/ApplicationTitle.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/ModalForms.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "shell/AccueilU.h"
#include "shell/FrenchInterface.h"
#include "shell/ShellFixture.h"
#include "shell/admin/JournalU.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QUrl>

#include <memory>

namespace {

// Stands for the workstation's document viewer: records what it is asked to open.
class DocumentViewer : public QObject {
    Q_OBJECT
public:
    // Each URL passed to open is appended in call order; click compares the size before and after
    // a trigger to detect a newly opened document.
    QList<QUrl> opened;

public Q_SLOTS:
    // Registered for file URLs through QDesktopServices::setUrlHandler, which calls it by name, so
    // it must stay a slot with this name and signature.
    void open(const QUrl& url) { opened.append(url); }
};

// What one menu item did when clicked. `what` is the class of the form it
// showed, or one of the commands' visible effects: "preview" (a printed
// document, `text` its caption), "folder" (a folder dialog, `text` its
// caption), "document" (a file handed to the document viewer), "program"
// (an outside program started), "question" (a yes/no question, answered No),
// "nothing".
struct Outcome {
    // An item keeps "nothing" when no handler fired; the test body may still turn it into
    // "program" once startedPrograms shows the item started the calculator.
    QString what = QStringLiteral("nothing");
    QString text;
    // Every message shown during the click, kept whatever the classification, so each row's
    // expected message can be compared.
    QStringList messages;
};

// The administrator holding every right walks the whole menu bar of the main
// window, submenus included, and clicks every item in display order.
class MainMenuWalkTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Installed before start-up so the captions and messages built by the window come out in
        // French, as the table expects.
        UseFrenchInterface(*QCoreApplication::instance());
        addYear(Year, true);
        setEstablishment(QStringLiteral("Collège du Menu"));
        addUserWithEveryRight(QStringLiteral("admin"), QStringLiteral("tout"));
        addWhatTheWholeMenuNeeds();
        startUp();
        login(QStringLiteral("admin"), QStringLiteral("tout"));
        standInForTheWorkstation();
    }

    void TearDown() override
    {
        // The global pointer is cleared before the viewer it points to is destroyed, so no later
        // teardown step can reach a dangling pointer.
        Journal = nullptr;
        journalViewer.reset();
        // Without this, file URLs would still be routed to the viewer slot after this fixture is
        // gone.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // An earlier value that was empty is treated as unset, so the variable is removed.
        if (previousCalculator.isEmpty())
            qunsetenv("ORVANE_CALCULATOR");
        else
            qputenv("ORVANE_CALCULATOR", previousCalculator);
        // Removed outright, since click sets it afresh before every item.
        qunsetenv("ORVANE_MENU_ITEM");
        // Empty only when standInForTheWorkstation never ran, for example after an earlier SetUp
        // failure; the folder is then left as it is.
        if (!previousFolder.isEmpty())
            QDir::setCurrent(previousFolder);
        ShellFixture::TearDown();
    }

    // The workstation's outside pieces, each standing in the test's folder:
    // the help document beside the program, a calculator that notes which
    // item started it, the document viewer, and the journal viewer that the
    // start-up creates.
    void standInForTheWorkstation()
    {
        // Kept for TearDown: the help command looks for its manual in the current folder, so the
        // test folder becomes current.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // An empty file is enough, because the help item only needs the file to exist before
        // handing its URL to the viewer.
        QFile(folder.filePath("Calvorine manual.pdf")).open(QIODevice::WriteOnly);
        const QString calculator = folder.filePath("calculator.sh");
        QFile script(calculator);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Renamed into place whole, so that the log is never read half written.
        const QByteArray log = startedLog().toUtf8();
        // The script reads the variable when it runs, so it writes the name of the item whose
        // click started it; '>' overwrites, so only the last start is kept.
        script.write("#!/bin/sh\necho \"$ORVANE_MENU_ITEM\" > '" + log + ".part' && mv '" + log + ".part' '" + log
                     + "'\n");
        script.close();
        // Owner read, write and execute only; without the execute bit the calculator command could
        // not run the script.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        previousCalculator = qgetenv("ORVANE_CALCULATOR");
        // Points the calculator command at the script; the earlier value is kept so TearDown can
        // put it back.
        qputenv("ORVANE_CALCULATOR", calculator.toUtf8());
        // From here on, every file URL opened through QDesktopServices lands in viewer.opened
        // instead of a real viewer.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
        // The fixture owns the journal viewer and publishes it through the global Journal pointer;
        // TearDown clears that pointer before freeing the viewer.
        journalViewer = std::make_unique<TJournal>(accueil.get());
        Journal = journalViewer.get();
    }

    // Written by the calculator script and polled by startedPrograms.
    QString startedLog() const { return folder.filePath("started.txt"); }

    // Every command item under the menu bar, depth first in display order.
    // Hidden or disabled items are kept: the walk reports them.
    static void collect(const QList<QAction*>& actions, QList<QAction*>& items)
    {
        for (QAction* action : actions) {
            if (action->isSeparator())
                continue;
            if (action->menu())
                collect(action->menu()->actions(), items);
            else
                items.append(action);
        }
    }

    // Clicks an item; a question is answered No when `decline` is set (to stay
    // logged in), Yes otherwise.
    Outcome click(QAction* item, bool decline)
    {
        Outcome outcome;
        // Only the first form is recorded, so a form opened from inside another form does not
        // replace the outer form's class and caption.
        bool formShown = false;
        SetModalFormHandler([&](QDialog& form) {
            if (!formShown) {
                formShown = true;
                outcome.what = QString::fromLatin1(form.metaObject()->className());
                outcome.text = form.windowTitle();
            }
            // Every form is rejected at once, so an item gets no further than its first window.
            return int(QDialog::Rejected);
        });
        QString previewed;
        bool previewShown = false;
        SetPreviewHandler([&](ReportPrintable& report) {
            previewShown = true;
            previewed = report.caption();
        });
        QString folderCaption;
        // The empty string stands for a cancelled choice, so the command stops after asking. A
        // null folderCaption later means no chooser was asked for at all.
        WorkbookFolderDialog::SetChooser([&](const QString& caption) {
            folderCaption = caption;
            return QString(); // cancelled
        });
        // Taken before the trigger, so only documents opened by this item count.
        const qsizetype documentsBefore = viewer.opened.size();
        messages.clear();
        // A single queued answer, used for the first question the item asks.
        answers = {decline ? MessageAnswer::No : MessageAnswer::Yes};
        // Set on every click, so the calculator script, if this item starts it, records this
        // item's name.
        qputenv("ORVANE_MENU_ITEM", item->objectName().toUtf8());

        // The trigger runs synchronously: forms, previews, messages and document requests all
        // happen before it returns. Only a detached program may act later.
        item->trigger();

        // The handlers are cleared before returning, since they capture this call's locals, which
        // die on return.
        SetModalFormHandler({});
        SetPreviewHandler({});
        WorkbookFolderDialog::SetChooser({});
        outcome.messages = messageTexts();
        // A form outranks every other effect, then preview, folder, document and question in that
        // order. For example, Charges1 asks a confirmation and then previews, so it is classed
        // "preview" and its question stays in messages.
        if (formShown)
            return outcome;
        if (previewShown)
            outcome = {QStringLiteral("preview"), previewed, outcome.messages};
        else if (!folderCaption.isNull())
            outcome = {QStringLiteral("folder"), folderCaption, outcome.messages};
        else if (viewer.opened.size() > documentsBefore)
            outcome = {QStringLiteral("document"), viewer.opened.last().fileName(), outcome.messages};
        else if (!messages.isEmpty() && messages.first().buttons == MessageButtons::YesNo)
            outcome = {QStringLiteral("question"), messages.first().text, outcome.messages};
        return outcome;
    }

    // The items whose started program wrote its item's name, waiting a while
    // for a detached program to run.
    QStringList startedPrograms()
    {
        // Waits at most 200 × 50 ms, about ten seconds, processing events meanwhile, and stops as
        // soon as the log exists.
        for (int wait = 0; wait < 200 && !QFile::exists(startedLog()); ++wait) {
            QCoreApplication::processEvents();
            QThread::msleep(50);
        }
        QFile file(startedLog());
        // With no log after the wait, no item started the program, and the list is empty.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // One item name per line, empty lines dropped; since the script overwrites the log, this
        // is normally the last item that started it.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    DocumentViewer viewer;
    std::unique_ptr<TJournal> journalViewer;
    QString previousFolder;
    // Holds the calculator variable as it was before SetUp replaced it.
    QByteArray previousCalculator;
};

TEST_F(MainMenuWalkTest, EveryItemOpensItsFormWithItsCaptionOrRunsItsCommand)
{
    // The last message is streamed so that a failed start-up shows its reason.
    ASSERT_TRUE(accueil->isVisible()) << lastMessage().toStdString();
    const QString title = ApplicationTitle();
    // The title is the base title followed by the establishment name given in SetUp.
    EXPECT_EQ(title, BaseApplicationTitle() + " - Collège du Menu");

    // A caption starting with a blank follows the application title; the
    // others are the form's own (the card picker has none: its window shows
    // the application's name).
    const struct {
        // Matched against the action's objectName, not its visible text.
        const char* item;
        // Compared with Outcome::what: a form's class name or one of the effect words.
        const char* what;
        const char* caption;
        const char* said; // the message it shows, when it speaks
    } expected[] = {
        // Fichier
        {"FichierNiveauMenuItem", "TFormManageNiveau", " - Gestion des niveaux", ""},
        {"FichierClasseMenuItem", "TFormManageClasse", " - Gestion des classes", ""},
        {"FichierSalleMenuItem", "TFormSalle", " - Gestion des salles de classe", ""},
        {"ListeFormate1", "nothing", "", ""}, // the school leaves it without a command
        {"Listedesauvegarde1", "TExportEleve", " - Sélectionner une classe", ""},
        {"FichierImporterListeElevesMenuItem", "TImportEleveFromExcel", " - Importation de la liste des élèves", ""},
        {"FichierModifierMotDePasse", "TModifPassUser", " - Modifier le mot de passe", ""},
        {"FichierDeconnexionMenuItem", "question", "Êtes-vous sûr de vouloir vous déconnecter?", "Êtes-vous sûr de vouloir vous déconnecter?"},
        {"FichierQuitterMenuItem", "question", "Êtes-vous sûr de vouloir fermer ORVANE Calvorine?", "Êtes-vous sûr de vouloir fermer ORVANE Calvorine?"},
        // Scolarité
        {"MenuScolariteBanques", "TFBanque", " - Banques/Caisses", ""},
        {"MenuScolariteFrais", "TFormConsultFrais", " - Consultation des frais", ""},
        {"ScolariteEleveNouveauMenuItem", "TEnregElv", " - Enregistrer un nouvel élève", ""},
        {"ScolariteEleveConsulterMenuItem", "TConsultElv", " - Gestion des élèves", ""},
        {"ScolariteEleveChargerLesPhotosMenuItem", "folder", "Iporter à partir du répertoire : ", "Impossible d'ouvrir le repertoire"},
        {"ScolariteEleveRechercherLesDoublonsMenuItem", "TRechercheDesDoublons", "Recherche des doublons", ""},
        {"ScolariteEleveTransfererListeEleves", "TFormTransfertEleve", "Transfert d'élèves", ""},
        {"ScolariteEleveAjouterunancienlveMenuItem", "TFormAjouterAncienEleve", " - Ajout d'anciens élèves", ""},
        {"ScolariteEleveGenererlescartesdidentitesscolaires", "TSelectEleveForm", "", ""},
        {"Saisirlesfichesdecandidaturesauxexamens1", "TParamCandidatExamenForm", " Candidats aux examens", ""},
        {"Suppressiongroupedeslves1", "TFormSupprimerListeEleves", " - Suppression groupée des élèves", ""},
        {"ScolariteEleveGenererlesCarteAccess", "TSelectEleveForm", "", ""},
        {"MenuScolariteGestiondesgroupesdlves", "TFormGestionGroupeEleve", " - Gestion des groupes d'élèves", ""},
        {"MenuVersementNouveau", "TListInsc", " - Liste de élèves inscrits", ""},
        {"Noveaupourungroupedlve1", "TFormListGroupeEleve", " - Liste de élèves groupes d'élèves", ""},
        {"MenuVersementConsulter", "TFormListeVersement", " - Gestion des versements de pension", ""},
        {"ScolariteImprimerListeProvisoireDesEleves", "TFormCriteImpressionListeDesELeves", " - Sélectionner une classe", ""},
        {"ScolariteImprimerListeDesElevesEnRegle", "TFormCriteImpressionListeDesELeves", " - Sélectionner une classe", ""},
        {"ScolariteImprimerListeDesElevesInsolvables", "TFormCriteImpressionListeDesELeves", " - Sélectionner une classe", ""},
        {"ScolariteImprimerListeDesVersementsMenuItem", "TSelectDate", " - Sélectionner une période", ""},
        {"ListedesVersementsregroupsparclase1", "TJournalResumeVersementsForm", " - Sélectionnez les paramètres d'impression", ""},
        {"Journaldesversementsparlve1", "TListInsc", " - Liste de élèves inscrits", ""},
        {"MenuScolariteImprimerListingVersement", "TSelectDate", " - Sélectionner une période", ""},
        {"ScolariteImprimerBilanDesVersementsMenuItem", "TFormBilanVersement", " - Critère d'impression", ""},
        {"BillandesVersementsregroupparclasse1", "TFormBilanVersementResume", " - Sélectionnez les paramètres d'impression", ""},
        {"Billandtailldesrductions1", "TFormBilanReduction", " - Critère d'impression", ""},
        {"Certificatdescolarit1", "TListInsc", " - Liste de élèves inscrits", ""},
        {"Listedesnouveauxlves1", "TFormCriteImpressionListeDesELeves", " - Sélectionner une classe", ""},
        // Dépenses
        {"Catgoriesdecharge1", "Tcategoriechrg", " -- Gestion des catégories de charges", ""},
        {"Charge1", "TCharge", " -- Gestion des charges", ""},
        {"MenuDepenseEnregistrer", "Tenregdepense", " -- Enregistrement des Dépenses", ""},
        {"MenuDepenseConsulter", "Tdepense", "  --  Gestion des dépenses.", ""},
        {"MenuDepenseDpenseparticulire", "nothing", "", ""}, // the school leaves it without a command
        {"Charges1", "preview", " -- Impression de la liste des charges.", "Voulez-vous vraiment effectuer cette opération?"},
        {"Dpenses2", "Tidepense", " -- Sélectionner une période.", ""},
        {"Bilan1", "TFormParamImpressionBIlanEntreesSorties", " - Sélectionner une période", ""},
        // Paramètres
        {"Modifierlesparamtres1", "TFormListeParametres", " - Gestion des paramètres", ""},
        {"ParametresGlobauxMenuItem", "TParametresEtablissementF", " - Modification des paramètres globaux.", ""},
        {"ParametresParExamensSeriesSeriesMenuItem", "TFormSerie", " -- Serie d'examens", ""},
        {"ParametresParExamensSeriesExamensMenuItem", "TFormExamen", " - Gestion des examens", ""},
        {"Fraisparniveau1", "TFormParametrageFraisParNiveau", " - Paramètrage des frais par niveau", ""},
        {"FraisParEleve", "TListInsc", " - Liste de élèves inscrits", ""},
        {"ReductiondesFraisdinscriptionparlve1", "TListInsc", " - Liste de élèves inscrits", ""},
        {"ParamGenerationMatricule", "TFormGenerationMatricule", " - Paramètres de génération des matricules", ""},
        {"Paramtredestats1", "TFormParametreEtat", " -- Paramètres des états", ""},
        {"ParamtrerlesdiffrentesLangues1", "TFormLangue", " - Gestion des Langues", ""},
        {"ParamtrerlesdiffrentesSections1", "TFormSection", " - Gestion des Sections", ""},
        {"Paramtrerlesmotifsderduction1", "TFormGestionMotifReduction", " - Paramétrer les modtifs de réduction", ""},
        // Etats & Impressions
        {"Listedesclasses1", "preview", "Liste des classes", "Confirmez-vous l'opération?"},
        {"Listedesniveaux1", "preview", "Liste des niveaux", "Confirmez-vous l'opération?"},
        {"EtatImpressionImprimerTouslescandidatsExamen", "TClasseSerie", " - Sélectionner l'examen et la série", ""},
        {"EtatImpressionImprimerCandidatSelectionneExamen", "TFormParamImprimeCandidatExamen", " - Sélectionner l'examen et la série", ""},
        {"Listedesfrais1", "preview", "Liste des frais", "Confirmez-vous l'opération?"},
        {"Rpartitiondesfraisparniveau1", "TSelectNiv", " - Sélectionner un niveau", ""},
        {"Listedesbanques1", "preview", "Liste des banques", "Confirmez-vous l'opération?"},
        {"Bilanfinancierpriodique1", "TFormBilanFinancier", " - Sélectionnez les frais et catégorie concernées", ""},
        // Administration
        {"AdministrationUtilisateurConsulterMenuItem", "TListeUtilisateurs", " - Gestion des utilisateurs", ""},
        {"AdministrationUtilisateurDroits", "TAttributionDroitsForm", " - Gestion des droits des utilisateurs", ""},
        {"AdministrationAutorisationsVersement", "TFormAuthVersement", " -- Paramétrer les Frais pour chaque utilisateur", ""},
        {"AdministrationJournalMenuItem", "TJournal", " - Journal des opérations sur la base de données.", ""},
        // Outils
        {"Calculatrice1", "program", "", ""},
        {"Configurationdelimpression1", "QPrintDialog", "Imprimer", ""},
        {"OutilsConvertisseurdimagesMenuItem", "TConvertisseurImageForm", "ConvertisseurImageForm", ""},
        {"GnrerlesdonnespourORVANEPhoto1", "TFormGenerateDataForORVANEPhotoFrame", " - Génération des données pour ORVANE Photo", ""},
        // Aide
        {"AideMenuItem", "document", "Calvorine manual.pdf", ""},
        {"MenuItemAPropos", "TAPropos", "A Propos", ""},
    };

    // Keyed by item name, both to choose the answer for questions and to give the sorted list of
    // names, since QMap keys come out sorted.
    QMap<QString, QString> expectedWhat;
    for (const auto& row : expected)
        expectedWhat.insert(QString::fromLatin1(row.item), QString::fromLatin1(row.what));

    QList<QAction*> items;
    collect(accueil->menuBar()->actions(), items);
    QMap<QString, Outcome> outcomes;
    QStringList unreachable;
    for (QAction* item : items) {
        // Such items are still clicked, because trigger also works on hidden or disabled actions;
        // they are both reported and checked.
        if (!item->isVisible() || !item->isEnabled())
            unreachable.append(item->objectName());
        // Only items expected to ask a question get No; every other item gets Yes, so that a
        // confirmation such as Charges1's goes on to its preview.
        const bool decline = expectedWhat.value(item->objectName()) == QLatin1String("question");
        outcomes.insert(item->objectName(), click(item, decline));
    }
    // Runs after the whole walk, so the detached script has had time to write its log. Only an
    // item with no other outcome is relabelled "program".
    for (const QString& started : startedPrograms())
        if (outcomes.value(started).what == QLatin1String("nothing"))
            outcomes[started].what = QStringLiteral("program");

    EXPECT_EQ(unreachable, QStringList());
    // Every item of the menu is in the table, and every row is an item of the menu.
    QStringList walked;
    QStringList unwired;
    for (QAction* item : items) {
        walked.append(item->objectName());
        // An item is unwired only when nothing happened although its row expects an effect; rows
        // marked "nothing" may do nothing.
        if (outcomes.value(item->objectName()).what == QLatin1String("nothing")
            && expectedWhat.value(item->objectName()) != QLatin1String("nothing"))
            unwired.append(item->objectName() + " (" + item->text() + ")");
    }
    walked.sort();
    // Sorted to match the QMap key order. This catches a menu item missing from the table, a row
    // naming no menu item, and a name that appears twice in the menu.
    EXPECT_EQ(walked, expectedWhat.keys());
    EXPECT_EQ(unwired, QStringList());

    for (const auto& row : expected) {
        const QString item = QString::fromLatin1(row.item);
        // A row with no walked item is already reported by the key comparison above.
        if (!outcomes.contains(item))
            continue;
        const Outcome& outcome = outcomes.value(item);
        const QString caption = QString::fromUtf8(row.caption);
        // For example, " - Gestion des niveaux" becomes the application title followed by " -
        // Gestion des niveaux", whereas "Liste des classes" is compared as it stands.
        const QString expectedText = caption.startsWith(QLatin1Char(' ')) ? title + caption : caption;
        EXPECT_EQ(outcome.what, QString::fromLatin1(row.what))
            << row.item << " " << outcome.messages.join(" / ").toStdString();
        EXPECT_EQ(outcome.text, expectedText) << row.item;
        // An empty said means no message at all; otherwise exactly that one message is expected.
        const QStringList said = *row.said ? QStringList{QString::fromUtf8(row.said)} : QStringList();
        EXPECT_EQ(outcome.messages, said) << row.item;
    }

    // The two questions were declined: the administrator is still logged in.
    EXPECT_TRUE(accueil->isVisible());
    // Zero confirms that answering No to the quit question kept the program running.
    EXPECT_EQ(programEnds, 0);
}

} // namespace

#include "MainMenuWalkTest.moc"
