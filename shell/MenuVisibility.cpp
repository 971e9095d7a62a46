/*
 * Turns a login's rights, the year's editability and the multi-bank setting into a show-or-hide
 * answer per menu item, then walks the menu tree to find what the user can reach.
 * ComputeMenuVisibility fills a name-to-bool table in which later rules read earlier answers
 * through `is`, so each derived rule must be set after the items it reads. VisibleMenuItems
 * combines that table with MainMenuTree's parent links: an entry is kept only when its own rule
 * allows it (or it has no rule) and its parent was already kept. Nothing is stored between calls;
 * each context is computed from scratch.
 */
#include "shell/MenuVisibility.h"
#include "shell/MainMenuTree.h"

QHash<QString, bool> ComputeMenuVisibility(const MenuVisibilityContext& context)
{
    QHash<QString, bool> v;
    // True only when the key is in the user's list, compared case-sensitively by
    // QStringList::contains; a right that is not in droits hides every item built on it.
    const auto R = [&context](const char* right) {
        return context.droits.contains(QLatin1String(right));
    };
    // CE gates the items that create or change data: on a year that may not be modified,
    // ELEVE_AJOUT alone leaves ScolariteEleveNouveauMenuItem hidden.
    const bool CE = context.canEditArchive;
    const bool multiBank = context.multiBank;
    // Reads an answer already stored in v; an item not yet set reads false (QHash::value's
    // default), so a rule that uses `is` must come after the rule it reads or it sees false.
    const auto is = [&v](const char* item) { return v.value(QLatin1String(item)); };
    // insert overwrites, so if an item were set twice the later rule would win.
    const auto set = [&v](const char* item, bool visible) { v.insert(QLatin1String(item), visible); };

    set("FichierNiveauMenuItem", R("GESTION_NIVEAUX"));
    set("FichierClasseMenuItem", R("GESTION_CLASSES"));
    set("FichierSalleMenuItem", R("GESTION_SALLE_DE_CLASSE"));
    set("FichierExporterLaListeDesElevesMenuItem", R("ELEVE_IMPRESSION"));

    // Scolarité > Elève
    set("ScolariteEleveNouveauMenuItem", R("ELEVE_AJOUT") && CE);
    set("ScolariteEleveConsulterMenuItem", R("ELEVE_CONSULTATION"));
    set("ScolariteEleveChargerLesPhotosMenuItem", R("ELEVE_MODIFICATION_PHOTO"));
    set("ScolariteEleveTransfererListeEleves", R("ELEVE_TRANSFERT") && CE);
    set("ScolariteEleveAjouterunancienlveMenuItem", R("AJOUT_ANCIEN_ELEVE") && CE);
    set("ScolariteEleveGenererlescartesdidentitesscolaires",
        R("GESTION_DES_CARTES_DIDENTITES_SCOLAIRES"));
    set("Saisirlesfichesdecandidaturesauxexamens1", R("SAISIS_FICHE_CANDIDATS_EXAMEN") && CE);
    set("Suppressiongroupedeslves1", R("ELEVE_SUPPRESSION") && CE);
    set("ScolariteEleveGenererlesCarteAccess",
        is("ScolariteEleveGenererlescartesdidentitesscolaires"));
    set("ScolariteEleveMenuItem",
        is("ScolariteEleveNouveauMenuItem") || is("ScolariteEleveConsulterMenuItem"));
    set("FichierImporterListeElevesMenuItem", is("ScolariteEleveNouveauMenuItem"));

    set("MenuScolariteFrais", R("CREATION_DES_FRAIS_EXIGIBLES") && CE);
    set("MenuScolariteBanques", is("MenuScolariteFrais") && multiBank);
    set("MenuScolariteGestiondesgroupesdlves", R("ELEVE_CONSULTATION"));

    // Scolarité > Versement
    set("MenuVersementNouveau", R("VERSEMENT_AJOUT") && CE);
    set("Noveaupourungroupedlve1", is("MenuVersementNouveau"));
    set("MenuVersementConsulter", R("VERSEMENT_CONSULTATION"));
    set("ScolaritePensionMenuItem", is("MenuVersementNouveau") || is("MenuVersementConsulter"));

    // Scolarité > Imprimer
    set("ScolariteImprimerListeProvisoireDesEleves", R("ELEVE_IMPRESSION"));
    set("ScolariteImprimerListeDesElevesEnRegle", is("ScolariteImprimerListeProvisoireDesEleves"));
    set("ScolariteImprimerListeDesElevesInsolvables",
        is("ScolariteImprimerListeProvisoireDesEleves"));
    set("ScolariteImprimerListeDesVersementsMenuItem", R("IMPRESSION_LISTE_DES_VERSEMENTS"));
    set("ListedesVersementsregroupsparclase1", is("ScolariteImprimerListeDesVersementsMenuItem"));
    set("Journaldesversementsparlve1", is("ScolariteImprimerListeDesVersementsMenuItem"));
    set("MenuScolariteImprimerListingVersement",
        is("ScolariteImprimerListeProvisoireDesEleves") && multiBank);
    set("ScolariteImprimerBilanDesVersementsMenuItem", R("IMPRESSION_BILAN_DES_VERSEMENTS"));
    set("BillandesVersementsregroupparclasse1", is("ScolariteImprimerBilanDesVersementsMenuItem"));
    set("Billandtailldesrductions1", is("ScolariteImprimerBilanDesVersementsMenuItem"));
    set("Certificatdescolarit1", R("IMPRESSION_CERIFICAT_SCOLARITE"));
    set("ScolariteImprimerMenuItem", is("ScolariteImprimerListeProvisoireDesEleves")
                                         || R("ELEVE_IMPRESSION")
                                         || is("ScolariteImprimerListeDesVersementsMenuItem"));

    set("ScolariteMenuItem", is("ScolariteEleveMenuItem") || is("ScolaritePensionMenuItem")
                                 || is("ScolariteImprimerMenuItem") || is("MenuScolariteFrais"));

    // Dépenses
    set("MenuDepenseEnregistrer", R("NOTE_IMPRESSION") && CE);
    set("MenuDepenseDpenseparticulire", is("MenuDepenseEnregistrer"));
    set("MenuDpenses", R("NOTE_IMPRESSION"));
    // The school's money in and out: only for who manages the expenses.
    set("Bilanfinancierpriodique1", R("NOTE_IMPRESSION"));

    // Paramètres
    set("ParametresGlobauxMenuItem", R("PARAM_GLOBAUX") && CE);
    set("ParametresParExamensSeriesMenuItem", R("PARAM_EXAMENS_SERIES") && CE);
    set("Fraisparniveau1", R("PARAMETRE_FRAIS_PAR_NIVEAU") && CE);
    set("FraisParEleve", R("PARAMETRE_FRAIS_PAR_ELEVE") && CE);
    set("ReductiondesFraisdinscriptionparlve1", R("REDUCTION_FRAIS_PAR_ELEVE") && CE);
    set("ParamGenerationMatricule", R("PARAMETRES_FORMAT_MATRICULE") && CE);

    // Etats & Impressions
    set("Candidatsauxexamens", R("IMPRESSION_CANDIDATS_AUX_EXAMENS"));
    set("EtatImpressionImprimerTouslescandidatsExamen", is("Candidatsauxexamens"));
    set("EtatImpressionImprimerCandidatSelectionneExamen", is("Candidatsauxexamens"));

    // Administration
    set("AdministrationUtilisateurConsulterMenuItem", R("USR_CREATION"));
    set("AdministrationUtilisateurDroits", R("USR_CREATION"));
    set("AdministrationUtilisateurMenuItem", is("AdministrationUtilisateurConsulterMenuItem"));
    set("AdministrationJournalMenuItem", R("JOURNAL_CONSULTATION"));
    // Only the items set above are in the table; any other name is absent and callers read it as
    // visible.
    return v;
}

QSet<QString> VisibleMenuItems(const MenuVisibilityContext& context)
{
    const QHash<QString, bool> rules = ComputeMenuVisibility(context);
    QSet<QString> visible;
    // The tree lists parents before their children, so a parent's answer is known.
    for (const MainMenuEntry& entry : MainMenuTree()) {
        // An empty parent name marks a top-level entry. A parent left out by its rule or by its
        // own parent keeps its whole branch out, whatever the children's rules say.
        const bool parentShown = entry.parent.isEmpty() || visible.contains(entry.parent);
        // value(name, true) makes an item with no rule visible, provided its parent is.
        if (parentShown && rules.value(entry.name, true))
            visible.insert(entry.name);
    }
    return visible;
}
