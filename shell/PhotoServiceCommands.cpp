/*
 * Joins one menu item to a modal export form that is built anew at each opening.
 */
#include "shell/PhotoServiceCommands.h"
#include "forms/ApplicationTitle.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/RadioGroup.h"
#include "shell/AccueilU.h"
#include "shell/tools/FormGenerateDataForORVANEPhoto.h"

#include <QLineEdit>

namespace {

// A new form at each opening, its account fields empty and the online choice made.
void openPhotoServiceExport(TAccueil& accueil)
{
    // A stack object for this opening only: it is destroyed once ShowModal returns, so nothing
    // typed carries over to the next opening.
    TFormGenerateDataForORVANEPhotoFrame form(&accueil);
    form.EditLogin->clear();
    form.EditPassword->clear();
    // Radio item 1 is selected at each opening, whatever was chosen the last time.
    form.RadioGroupChoix->SetItemIndex(1);
    form.setWindowTitle(ApplicationTitle() + QStringLiteral(" - Génération des données pour ORVANE Photo"));
    ShowModal(form);
}

} // namespace

void RegisterPhotoServiceCommands(TAccueil& accueil)
{
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QStringLiteral("GnrerlesdonnespourORVANEPhoto1"),
                           [window] { openPhotoServiceExport(*window); });
}
