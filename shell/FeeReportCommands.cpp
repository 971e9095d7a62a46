/*
 * Ties the payment report menu items to their forms. Several items pass a preparation callback
 * that RegisterFormCommand runs on the new form. Two items share TSelectDate and differ only by
 * the Operation they set.
 */
#include "shell/FeeReportCommands.h"

#include "fees/payments/reports/JournalResumeVersementsU.h"
#include "fees/payments/reports/selectdateU.h"
#include "fees/payments/reports/selectnivU.h"
#include "fees/payments/reports/UnitBilanReduction.h"
#include "fees/payments/reports/UnitBilanVersement.h"
#include "fees/payments/reports/UniteBilanVersementResume.h"
#include "fees/payments/forms/UnitListeVersement.h"
#include "fees/payments/forms/UnitListGroupeEleve.h"
#include "shell/FormCommand.h"

#include <QAction>

void RegisterFeeReportCommands(TAccueil& accueil)
{
    TAccueil* window = &accueil;
    RegisterFormCommand<TFormListeVersement>(accueil, "MenuVersementConsulter", [window](TFormListeVersement& form) {
        // New payments are allowed only when MenuVersementNouveau exists and is visible; this is
        // checked at each opening, so the menu's visibility after a login counts.
        form.Preparer(window->MenuVersementNouveau && window->MenuVersementNouveau->isVisible());
    });
    RegisterFormCommand<TFormListGroupeEleve>(accueil, "Noveaupourungroupedlve1",
                                              [](TFormListGroupeEleve& form) { form.PreparePourVersement(); });
    RegisterFormCommand<TSelectDate>(accueil, "ScolariteImprimerListeDesVersementsMenuItem", [](TSelectDate& form) {
        // Operation 0 here and 1 below are the only difference between the two date-selection
        // entries; each is set before Prepare is called.
        form.Operation = 0;
        form.Prepare();
    });
    RegisterFormCommand<TSelectDate>(accueil, "MenuScolariteImprimerListingVersement", [](TSelectDate& form) {
        form.Operation = 1;
        form.Prepare();
    });
    // These four forms open with no preparation callback.
    RegisterFormCommand<TJournalResumeVersementsForm>(accueil, "ListedesVersementsregroupsparclase1");
    RegisterFormCommand<TFormBilanVersement>(accueil, "ScolariteImprimerBilanDesVersementsMenuItem");
    RegisterFormCommand<TFormBilanVersementResume>(accueil, "BillandesVersementsregroupparclasse1");
    RegisterFormCommand<TFormBilanReduction>(accueil, "Billandtailldesrductions1");
    // The level selector is prepared through PreparePourFraisParNiveau, unlike other uses of the
    // same form.
    RegisterFormCommand<TSelectNiv>(accueil, "Rpartitiondesfraisparniveau1",
                                    [](TSelectNiv& form) { form.PreparePourFraisParNiveau(); });
}
