#include "shell/PaymentCommands.h"

#include "fees/payments/forms/listinscU.h"
#include "forms/FeeSetupTexts.h"
#include "shell/AccueilU.h"
#include "shell/PreparedForm.h"
#include "shell/StudentCommands.h"


#include <memory>

namespace {

struct PickerCommand {
    const char* item;
    quint8 appel;
    const char* trisens;
    bool enRegleBox; // the "only students in good standing" box is offered
};

// Each opener prepares the picker the same way but for its action, the case
// of its first sort direction and the good-standing box.
const PickerCommand pickerCommands[] = {
    {"MenuVersementNouveau", 4, "asc", false},
    {"Journaldesversementsparlve1", 6, "asc", true},
    {"Certificatdescolarit1", 2, "asc", true},
    {"FraisParEleve", 1, "ASC", false},
    {"ReductiondesFraisdinscriptionparlve1", 5, "ASC", false},
};

std::unique_ptr<TListInsc> preparePicker(TAccueil& accueil, const PickerCommand& command)
{
    auto picker = std::make_unique<TListInsc>(StudentSessionOf(accueil), &accueil);
    picker->PrepareForCommand(command.appel, QLatin1String(command.trisens), command.enRegleBox);
    picker->setWindowTitle(FeeSetupCaption(QStringLiteral(" - Liste de élèves inscrits")));
    return picker;
}

} // namespace

void RegisterPaymentCommands(TAccueil& accueil)
{
    TAccueil* window = &accueil;
    for (const PickerCommand& command : pickerCommands)
        accueil.SetMenuCommand(QLatin1String(command.item), [window, &command] {
            OpenPreparedForm(window, [window, &command] { return preparePicker(*window, command); });
        });
}
