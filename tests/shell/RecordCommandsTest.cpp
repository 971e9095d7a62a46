/*
 * Grants student, payment and expense rights, then runs each listed menu command on the fixture's
 * empty year. After each run it compares the last form class the modal driver recorded with the
 * expected one. A command expected to open nothing must add no class and leave exactly one message
 * that starts with the expected text. The driver's class list grows across the loop, so each pass
 * compares its size with the size before the command.
 */
#include "shell/AccueilU.h"
#include "shell/admin/AdministrationFixture.h"

namespace {

// All setup comes from AdministrationFixture.
class RecordCommandsTest : public AdministrationFixture {};

// The commands over students, payments and expenses: each opens its form on
// an empty year, or says why it cannot.
TEST_F(RecordCommandsTest, EachMenuItemOpensItsFormOrSaysWhatIsMissing)
{
    // The rights are set directly on the window before any command runs. They span every item
    // below, so a message can only come from missing data.
    accueil->Droits = QStringList({"ELEVE_CONSULTATION", "ELEVE_AJOUT", "ELEVE_MODIFICATION", "ELEVE_SUPPRESSION",
                                   "ELEVE_TRANSFERT", "AJOUT_ANCIEN_ELEVE", "SAISIS_FICHE_CANDIDATS_EXAMEN",
                                   "GESTION_DES_CARTES_DIDENTITES_SCOLAIRES", "PARAMETRES_FORMAT_MATRICULE",
                                   "VERSEMENT_CONSULTATION", "VERSEMENT_AJOUT", "IMPRESSION_LISTE_DES_VERSEMENTS",
                                   "IMPRESSION_BILAN_DES_VERSEMENTS", "NOTE_IMPRESSION"});
    // Each row holds the menu item's object name, the form class it must open (or an empty string)
    // and the message prefix expected when no form opens.
    const struct {
        const char* item;
        const char* form;     // empty: no form, a message instead
        const char* message;  // the message's start, when one is expected
    } commands[] = {
        {"FichierImporterListeElevesMenuItem", "TImportEleveFromExcel", ""},
        {"Listedesauvegarde1", "TExportEleve", ""},
        {"Suppressiongroupedeslves1", "TFormSupprimerListeEleves", ""},
        {"ScolariteEleveRechercherLesDoublonsMenuItem", "TRechercheDesDoublons", ""},
        {"ScolariteEleveTransfererListeEleves", "TFormTransfertEleve", ""},
        {"ScolariteEleveAjouterunancienlveMenuItem", "", "Aucune ancienne année scolaire."},
        {"ScolariteEleveGenererlescartesdidentitesscolaires", "TSelectEleveForm", ""},
        {"ScolariteEleveGenererlesCarteAccess", "TSelectEleveForm", ""},
        {"Saisirlesfichesdecandidaturesauxexamens1", "", "Aucun examen enregistré"},
        {"EtatImpressionImprimerTouslescandidatsExamen", "", "Aucun examen enregistré"},
        {"EtatImpressionImprimerCandidatSelectionneExamen", "", "Aucun examen enregistré"},
        {"MenuScolariteGestiondesgroupesdlves", "TFormGestionGroupeEleve", ""},
        {"ScolariteImprimerListeProvisoireDesEleves", "TFormCriteImpressionListeDesELeves", ""},
        {"ScolariteImprimerListeDesElevesEnRegle", "TFormCriteImpressionListeDesELeves", ""},
        {"ScolariteImprimerListeDesElevesInsolvables", "TFormCriteImpressionListeDesELeves", ""},
        {"Listedesnouveauxlves1", "TFormCriteImpressionListeDesELeves", ""},
        {"ParamGenerationMatricule", "TFormGenerationMatricule", ""},
        {"MenuVersementConsulter", "TFormListeVersement", ""},
        {"Noveaupourungroupedlve1", "TFormListGroupeEleve", ""},
        {"ScolariteImprimerListeDesVersementsMenuItem", "TSelectDate", ""},
        {"MenuScolariteImprimerListingVersement", "TSelectDate", ""},
        {"ListedesVersementsregroupsparclase1", "TJournalResumeVersementsForm", ""},
        {"ScolariteImprimerBilanDesVersementsMenuItem", "TFormBilanVersement", ""},
        {"BillandesVersementsregroupparclasse1", "TFormBilanVersementResume", ""},
        {"Billandtailldesrductions1", "TFormBilanReduction", ""},
        {"Rpartitiondesfraisparniveau1", "TSelectNiv", ""},
        {"Catgoriesdecharge1", "Tcategoriechrg", ""},
        {"Charge1", "TCharge", ""},
        // No expense before its categories: where to make them, before any form.
        {"MenuDepenseEnregistrer", "", "Aucune catégorie de charge n'est enregistrée.\r\nCréez d'abord les "
                                       "catégories de charge (Dépenses > Paramétrer > Catégories de charge)"},
        {"MenuDepenseConsulter", "Tdepense", ""},
        {"Dpenses2", "Tidepense", ""},
        {"Bilan1", "TFormParamImpressionBIlanEntreesSorties", ""},
        {"Bilanfinancierpriodique1", "TFormBilanFinancier", ""},
    };
    for (const auto& command : commands) {
        messages.clear();
        // Only a class appended by this run counts as opened. If none is appended, opened stays
        // empty and must match an empty form name. If a command opens several forms, only the last
        // one is compared.
        const qsizetype before = driver.classes.size();
        accueil->RunMenuCommand(QString::fromLatin1(command.item));
        const QString opened = driver.classes.size() > before ? driver.classes.last() : QString();
        EXPECT_EQ(opened, command.form) << command.item << " " << lastMessage().toStdString();
        // Messages are checked only for rows with a prefix, so rows that expect a form accept any
        // messages.
        if (*command.message) {
            EXPECT_TRUE(lastMessage().startsWith(QString::fromUtf8(command.message)))
                << command.item << " " << lastMessage().toStdString();
            EXPECT_EQ(messages.size(), 1) << command.item;
        }
    }
}

} // namespace
