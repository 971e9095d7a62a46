/*
 * Binds four main-menu items to the fee set-up forms. Each command hands OpenPreparedForm a
 * factory that builds its form from the main window's user session, with the window as parent, and
 * prepares the form before returning it. Two factories are local functions; the other two wrap the
 * pointer that the form's own static Prepare returns.
 */
#include "shell/FeeSetupCommands.h"

#include "forms/FeeSetupTexts.h"
#include "fees/setup/UnitConsultFrais.h"
#include "fees/setup/UniteAuthVersement.h"
#include "fees/setup/UnitGestionMotifReduction.h"
#include "fees/setup/UnitParametrageFraisParNiveau.h"
#include "shell/AccueilU.h"
#include "shell/PreparedForm.h"
#include "shell/UserSessionOf.h"

#include <memory>

namespace {

std::unique_ptr<QDialog> consultFrais(TAccueil& accueil)
{
    // The consultation form takes only the login from the session, while the other three forms
    // take the whole session.
    auto form = std::make_unique<TFormConsultFrais>(UserSessionOf(accueil).Login, &accueil);
    form->OuvrirListeFrais();
    form->setWindowTitle(FeeSetupCaption(QStringLiteral(" - Consultation des frais")));
    return form;
}

std::unique_ptr<QDialog> motifsReduction(TAccueil& accueil)
{
    auto form = std::make_unique<TFormGestionMotifReduction>(UserSessionOf(accueil), &accueil);
    form->Prepare();
    return form;
}

} // namespace

void RegisterFeeSetupCommands(TAccueil& accueil)
{
    // The stored commands capture this pointer by value, so they can still reach the window after
    // this function has returned.
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QStringLiteral("MenuScolariteFrais"),
                           [window] { OpenPreparedForm(window, [window] { return consultFrais(*window); }); });
    accueil.SetMenuCommand(QStringLiteral("Fraisparniveau1"), [window] {
        OpenPreparedForm(window, [window] {
            // The static Prepare gives back a raw pointer, which is wrapped here so
            // OpenPreparedForm receives it as a unique_ptr like the other factories.
            return std::unique_ptr<QDialog>(TFormParametrageFraisParNiveau::Prepare(UserSessionOf(*window), window));
        });
    });
    accueil.SetMenuCommand(QStringLiteral("AdministrationAutorisationsVersement"), [window] {
        OpenPreparedForm(window, [window] {
            return std::unique_ptr<QDialog>(TFormAuthVersement::Prepare(UserSessionOf(*window), window));
        });
    });
    accueil.SetMenuCommand(QStringLiteral("Paramtrerlesmotifsderduction1"),
                           [window] { OpenPreparedForm(window, [window] { return motifsReduction(*window); }); });
}
