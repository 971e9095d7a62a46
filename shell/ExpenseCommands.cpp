/*
 * Ties the expense menu items to their forms. Five go through RegisterFormCommand as they are. Two
 * use their own closures that build the form inside a factory handed to OpenPreparedForm. The
 * balance command first checks its right on the user session.
 */
#include "shell/ExpenseCommands.h"

#include "expenses/categoriechrgU.h"
#include "expenses/ChargeU.h"
#include "expenses/depenseU.h"
#include "expenses/enregdepenseU.h"
#include "expenses/idepenseU.h"
#include "expenses/UnitBilanFinancier.h"
#include "expenses/UnitParamImpressionBIlanEntreesSorties.h"
#include "shell/FormCommand.h"
#include "shell/UserSessionOf.h"

void RegisterExpenseCommands(TAccueil& accueil)
{
    RegisterFormCommand<Tcategoriechrg>(accueil, "Catgoriesdecharge1");
    RegisterFormCommand<TCharge>(accueil, "Charge1");
    RegisterFormCommand<Tdepense>(accueil, "MenuDepenseConsulter");
    RegisterFormCommand<Tidepense>(accueil, "Dpenses2");
    RegisterFormCommand<TFormParamImpressionBIlanEntreesSorties>(accueil, "Bilan1");
    // Only the window's address is captured, so it must outlive the commands, and the session is
    // read anew at each click.
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QStringLiteral("MenuDepenseEnregistrer"), [window] {
        OpenPreparedForm(window, [window] {
            auto form = std::make_unique<Tenregdepense>(UserSessionOf(*window), window);
            // When Prepare(0) fails the pointer is reset, so the factory returns an empty pointer
            // rather than an unprepared form.
            if (!form->Prepare(0))
                form.reset();
            return form;
        });
    });
    // The balance shows the school's money: its right is checked here as well
    // as by the menu's visibility.
    accueil.SetMenuCommand(QStringLiteral("Bilanfinancierpriodique1"), [window] {
        // A refused right returns before any form is built.
        if (!TFormBilanFinancier::MayOpen(UserSessionOf(*window)))
            return;
        OpenPreparedForm(window, [window] {
            auto form = std::make_unique<TFormBilanFinancier>(UserSessionOf(*window), window);
            form->Prepare();
            return form;
        });
    });
}
