/*
 * Fills the main window's command table by item name. Items handled by TAccueil itself are bound
 * to its member functions, two items get empty commands, and each subsystem's Register function
 * adds its own. Registering only stores a command; the menu actions and side buttons look it up by
 * name when clicked, so the order of registration against buildMenu does not matter.
 */
#include "shell/AccueilMenuCommands.h"
#include "shell/AccueilU.h"
#include "shell/AdministrationCommands.h"
#include "shell/ExpenseCommands.h"
#include "shell/FeeReportCommands.h"
#include "shell/FeeSetupCommands.h"
#include "shell/PaymentCommands.h"
#include "shell/PhotoServiceCommands.h"
#include "shell/StructureCommands.h"
#include "shell/StudentCommands.h"
#include "shell/StudentRecordCommands.h"

void RegisterMainMenuCommands(TAccueil& accueil)
{
    // Captures a pointer rather than the reference parameter so the stored command can run after
    // this call returns. It stays usable only as long as the window itself.
    const auto command = [&accueil](const char* item, void (TAccueil::*handler)()) {
        TAccueil* window = &accueil;
        accueil.SetMenuCommand(QLatin1String(item), [window, handler] { (window->*handler)(); });
    };
    command("FichierDeconnexionMenuItem", &TAccueil::FichierDeconnexionMenuItemClick);
    command("FichierQuitterMenuItem", &TAccueil::FichierQuitterMenuItemClick);
    command("AdministrationJournalMenuItem", &TAccueil::AdministrationJournalMenuItemClick);
    command("Calculatrice1", &TAccueil::Calculatrice1Click);
    command("Configurationdelimpression1", &TAccueil::Configurationdelimpression1Click);
    command("OutilsConvertisseurdimagesMenuItem", &TAccueil::OutilsConvertisseurdimagesMenuItemClick);
    command("AideMenuItem", &TAccueil::AideMenuItemClick);
    command("MenuItemAPropos", &TAccueil::MenuItemAProposClick);
    // Shown in the menu but doing nothing yet, as the school knows them.
    for (const char* item : {"ListeFormate1", "MenuDepenseDpenseparticulire"})
        accueil.SetMenuCommand(QLatin1String(item), [] {});
    // The items whose forms come with their own subsystems.
    RegisterAdministrationCommands(accueil);
    // SetMenuCommand replaces an earlier command of the same name, so where two registrations
    // share an item, the later one in this list wins.
    RegisterStructureCommands(accueil);
    RegisterStudentCommands(accueil);
    RegisterStudentRecordCommands(accueil);
    RegisterFeeSetupCommands(accueil);
    RegisterPaymentCommands(accueil);
    RegisterFeeReportCommands(accueil);
    RegisterExpenseCommands(accueil);
    RegisterPhotoServiceCommands(accueil);
}
