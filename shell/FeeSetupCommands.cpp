#include "shell/FeeSetupCommands.h"

#include "fees/FeeSetupTexts.h"
#include "fees/UniteAuthVersement.h"
#include "fees/UnitConsultFrais.h"
#include "fees/UnitGestionMotifReduction.h"
#include "fees/UnitParametrageFraisParNiveau.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"
#include "shell/AccueilU.h"
#include "platform/ModalForms.h"
#include "shell/UserSessionOf.h"

#include <functional>
#include <memory>

namespace {

// A form whose lists cannot be read is not shown: the user reads why.
void openForm(TAccueil& accueil, const std::function<std::unique_ptr<QDialog>()>& prepare)
{
    std::unique_ptr<QDialog> form;
    try {
        form = prepare();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), &accueil);
        return;
    }
    if (form)
        ShowModal(*form);
}

std::unique_ptr<QDialog> consultFrais(TAccueil& accueil)
{
    auto form = std::make_unique<TFormConsultFrais>(&accueil);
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
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QStringLiteral("MenuScolariteFrais"),
                           [window] { openForm(*window, [window] { return consultFrais(*window); }); });
    accueil.SetMenuCommand(QStringLiteral("Fraisparniveau1"), [window] {
        openForm(*window, [window] {
            return std::unique_ptr<QDialog>(TFormParametrageFraisParNiveau::Prepare(UserSessionOf(*window), window));
        });
    });
    accueil.SetMenuCommand(QStringLiteral("AdministrationAutorisationsVersement"), [window] {
        openForm(*window, [window] {
            return std::unique_ptr<QDialog>(TFormAuthVersement::Prepare(UserSessionOf(*window), window));
        });
    });
    accueil.SetMenuCommand(QStringLiteral("Paramtrerlesmotifsderduction1"),
                           [window] { openForm(*window, [window] { return motifsReduction(*window); }); });
}
