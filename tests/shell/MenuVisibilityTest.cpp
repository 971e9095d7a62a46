/*
 * Checks which main-menu items a login reaches. A context of rights, a flag for whether the year
 * may change and a flag for several banks goes to VisibleMenuItems, and each case lists items that
 * must be in or out of the resulting set. Every rule from ComputeMenuVisibility must name an entry
 * of MainMenuTree, and those names must be unique. TAccueil::ApplyMenuVisibility, applied twice in
 * a row, must leave exactly the second context's rules on the menu items and on two buttons of the
 * window. Captions are checked as they are stored, with their ampersands.
 */
#include "shell/AccueilU.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuVisibility.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Items every user sees whatever his rights.
const QStringList alwaysShown = {
    "FichierMenuItem", "FichierModifierMotDePasse", "FichierDeconnexionMenuItem",
    "FichierQuitterMenuItem", "ParametresMenuItem", "Modifierlesparamtres1", "Paramtredestats1",
    "EtatsImpressionsMenu", "Listedesclasses1", "AdministrationMenuItem",
    "Outils1", "Calculatrice1", "Configurationdelimpression1", "OutilsConvertisseurdimagesMenuItem",
    "Aide1", "AideMenuItem", "MenuItemAPropos"};

// One context and what it must lead to. The rights, canEditArchive and multiBank fields are handed
// to VisibleMenuItems in that order. The shown items are checked on top of alwaysShown, so a case
// with an empty shown list only checks alwaysShown and its hidden list.
struct Case {
    const char* what;
    QStringList rights;
    bool canEditArchive;
    bool multiBank;
    QStringList shown;
    QStringList hidden;
};

TEST(MenuVisibilityTest, RightsAndFlagsDecideWhatAUserReaches)
{
    // Several cases differ by one flag alone, so each flag's effect is seen. The archived-year and
    // may-change student cases differ in canEditArchive, and the two fee cases differ in
    // multiBank. The archived-year cases also expect the ScolariteMenuItem parent to be hidden.
    const QList<Case> cases = {
        {"no right", {}, true, false, alwaysShown,
         {"ScolariteMenuItem", "MenuDpenses", "Bilanfinancierpriodique1", "FichierNiveauMenuItem",
          "FichierImporterListeElevesMenuItem",
          "AdministrationUtilisateurMenuItem", "AdministrationAutorisationsVersement",
          "AdministrationJournalMenuItem", "Candidatsauxexamens", "ParametresGlobauxMenuItem"}},
        {"new student in an archived year", {"ELEVE_AJOUT"}, false, false, {},
         {"ScolariteEleveNouveauMenuItem", "FichierImporterListeElevesMenuItem", "ScolariteMenuItem"}},
        {"new student in a year that may change", {"ELEVE_AJOUT"}, true, false,
         {"ScolariteMenuItem", "ScolariteEleveMenuItem", "ScolariteEleveNouveauMenuItem",
          "FichierImporterListeElevesMenuItem", "ScolariteEleveRechercherLesDoublonsMenuItem"},
         {"ScolariteEleveConsulterMenuItem"}},
        {"consultation alone", {"ELEVE_CONSULTATION"}, false, false,
         {"ScolariteEleveMenuItem", "ScolariteEleveConsulterMenuItem",
          "ScolariteEleveRechercherLesDoublonsMenuItem", "MenuScolariteGestiondesgroupesdlves"},
         {"ScolariteEleveChargerLesPhotosMenuItem", "ScolariteEleveNouveauMenuItem",
          "ScolaritePensionMenuItem", "ScolariteImprimerMenuItem"}},
        {"photos", {"ELEVE_CONSULTATION", "ELEVE_MODIFICATION_PHOTO"}, false, false,
         {"ScolariteEleveChargerLesPhotosMenuItem"}, {}},
        {"fees without several banks", {"CREATION_DES_FRAIS_EXIGIBLES", "ELEVE_IMPRESSION"}, true, false,
         {"MenuScolariteFrais", "ScolariteImprimerListeProvisoireDesEleves", "Listedesnouveauxlves1"},
         {"MenuScolariteBanques", "MenuScolariteImprimerListingVersement"}},
        {"fees with several banks", {"CREATION_DES_FRAIS_EXIGIBLES", "ELEVE_IMPRESSION"}, true, true,
         {"MenuScolariteBanques", "MenuScolariteImprimerListingVersement"}, {}},
        {"fees in an archived year", {"CREATION_DES_FRAIS_EXIGIBLES"}, false, true, {},
         {"MenuScolariteFrais", "MenuScolariteBanques", "ScolariteMenuItem"}},
        {"payments", {"VERSEMENT_AJOUT"}, true, false,
         {"ScolaritePensionMenuItem", "MenuVersementNouveau", "Noveaupourungroupedlve1"},
         {"MenuVersementConsulter"}},
        {"payment journal", {"IMPRESSION_LISTE_DES_VERSEMENTS"}, false, false,
         {"ScolariteImprimerMenuItem", "ScolariteImprimerListeDesVersementsMenuItem",
          "ListedesVersementsregroupsparclase1", "Journaldesversementsparlve1"},
         {"ScolariteImprimerListeProvisoireDesEleves"}},
        {"expenses in an archived year", {"NOTE_IMPRESSION"}, false, false,
         {"MenuDpenses", "MenuDepenseConsulter", "Paramtrer1", "Charge1", "Bilan1", "Bilanfinancierpriodique1"},
         {"MenuDepenseEnregistrer", "MenuDepenseDpenseparticulire"}},
        {"expenses", {"NOTE_IMPRESSION"}, true, false,
         {"MenuDepenseEnregistrer", "MenuDepenseDpenseparticulire"}, {}},
        {"parameters in an archived year",
         {"PARAM_GLOBAUX", "PARAM_EXAMENS_SERIES", "PARAMETRE_FRAIS_PAR_NIVEAU"}, false, false, {},
         {"ParametresGlobauxMenuItem", "ParametresParExamensSeriesMenuItem", "Fraisparniveau1"}},
        {"parameters", {"PARAM_GLOBAUX", "PARAM_EXAMENS_SERIES"}, true, false,
         {"ParametresGlobauxMenuItem", "ParametresParExamensSeriesSeriesMenuItem"}, {"Fraisparniveau1"}},
        {"administrator", {"USR_CREATION", "JOURNAL_CONSULTATION"}, false, false,
         {"AdministrationUtilisateurMenuItem", "AdministrationUtilisateurConsulterMenuItem",
          "AdministrationUtilisateurDroits", "AdministrationAutorisationsVersement",
          "AdministrationJournalMenuItem"},
         {}},
        {"exam candidates", {"IMPRESSION_CANDIDATS_AUX_EXAMENS"}, false, false,
         {"Candidatsauxexamens", "EtatImpressionImprimerTouslescandidatsExamen"}, {}},
    };
    // alwaysShown is checked in every case, even where the rights are empty or the year is
    // archived, so no right or flag may hide these items.
    for (const Case& c : cases) {
        const QSet<QString> visible = VisibleMenuItems({c.rights, c.canEditArchive, c.multiBank});
        for (const QString& item : alwaysShown)
            EXPECT_TRUE(visible.contains(item)) << c.what << ": " << item.toStdString();
        for (const QString& item : c.shown)
            EXPECT_TRUE(visible.contains(item)) << c.what << ": " << item.toStdString();
        for (const QString& item : c.hidden)
            EXPECT_FALSE(visible.contains(item)) << c.what << ": " << item.toStdString();
    }
}

// Every rule must point at a real entry of the tree, so a misspelt key fails here instead of
// hiding nothing.
TEST(MenuVisibilityTest, EveryRuleNamesAnItemOfTheTree)
{
    QSet<QString> names;
    for (const MainMenuEntry& entry : MainMenuTree())
        names.insert(entry.name);
    // The set drops duplicate names, so equal sizes prove that no two tree entries share a name.
    EXPECT_EQ(names.size(), MainMenuTree().size());
    // The context has no rights and both flags set, and only the keys of the resulting rules are
    // checked, not their values.
    const QHash<QString, bool> rules = ComputeMenuVisibility({{}, true, true});
    for (auto rule = rules.cbegin(); rule != rules.cend(); ++rule)
        EXPECT_TRUE(names.contains(rule.key())) << rule.key().toStdString();
}

// The menus follow each login alone: whoever logged in before plays no part.
TEST(MenuVisibilityTest, AnotherLoginNeverKeepsThePreviousUsersMenus)
{
    // One window receives both contexts, so anything the first context left behind would show
    // through the second.
    TAccueil window;
    const MenuVisibilityContext everything{{"ELEVE_AJOUT", "ELEVE_CONSULTATION", "VERSEMENT_AJOUT",
                                            "ELEVE_IMPRESSION", "CREATION_DES_FRAIS_EXIGIBLES",
                                            "NOTE_IMPRESSION", "USR_CREATION", "JOURNAL_CONSULTATION"},
                                           true, true};
    const MenuVisibilityContext nothing{{}, true, false};
    // Both orders are run: everything then nothing checks that items are hidden again, and nothing
    // then everything checks that they are shown again. The same window carries its state from the
    // first pair into the second.
    for (const auto& [first, second] : {std::pair(everything, nothing), std::pair(nothing, everything)}) {
        window.ApplyMenuVisibility(first);
        window.ApplyMenuVisibility(second);
        const QHash<QString, bool> expected = ComputeMenuVisibility(second);
        for (auto rule = expected.cbegin(); rule != expected.cend(); ++rule)
            EXPECT_EQ(window.MenuItem(rule.key())->isVisible(), rule.value()) << rule.key().toStdString();
        // isVisibleTo is used because the window is never shown, and QWidget::isVisible would then
        // be false whatever the rules say. The journal button follows the journal item, and the
        // student button follows the consult item.
        EXPECT_EQ(window.BitBtnJournal->isVisibleTo(&window),
                  expected.value("AdministrationJournalMenuItem"));
        EXPECT_EQ(window.BitBtnEleve->isVisibleTo(&window),
                  expected.value("ScolariteEleveConsulterMenuItem"));
    }
}

// Captions are compared as stored: "&&" stands for one displayed ampersand, the fees caption keeps
// its trailing space, and "&P" marks the shortcut letter.
TEST(MenuVisibilityTest, CaptionsStandAsTheyAre)
{
    TAccueil window;
    EXPECT_EQ(window.MenuItem("EtatsImpressionsMenu")->text(), "Etats && Impressions");
    EXPECT_EQ(window.MenuItem("MenuScolariteFrais")->text(), "Gestion des Frais ");
    EXPECT_EQ(window.MenuItem("MenuItemAPropos")->text(), "À &Propos");
    EXPECT_TRUE(window.MenuItem("N1")->isSeparator());
    // MenuItem must return the same action the window keeps as its member, and findChild must
    // reach an item by its object name.
    EXPECT_EQ(window.MenuVersementNouveau, window.MenuItem("MenuVersementNouveau"));
    EXPECT_EQ(window.findChild<QAction*>("ScolariteEleveConsulterMenuItem")->text(), "Consulter");
}

} // namespace
