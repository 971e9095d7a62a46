#include "data/KVDataModuleU.h"
#include "forms/ApplicationTitle.h"
#include "platform/ui/ScrollBarStyle.h"
#include "shell/AccueilU.h"
#include "shell/admin/JournalU.h"
#include "shell/ConfigFile.h"
#include "shell/FormOpeners.h"
#include "shell/FrenchInterface.h"
#include "shell/Upassword.h"
#include "platform/ui/ServerWaitCursor.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(new ScrollBarStyle);
    UseFrenchInterface(app);
    ShowWaitCursorDuringServerWaits();
    SetApplicationTitle(BaseApplicationTitle());
    InstallFormOpeners();
    // The program ends through its own commands (and the main window's close
    // box), never because the login form was hidden.
    QApplication::setQuitOnLastWindowClosed(false);

    // The forms of the program, in the order the start-up creates them. The
    // login form is visible at once; its timer runs the start-up as soon as
    // the event loop turns.
    TAccueil accueil;
    Accueil = &accueil;
    TPassword password;
    Password = &password;
    password.ConfigPath = ConfigFilePath(QApplication::arguments());
    password.show();
    TJournal journal(&accueil);
    Journal = &journal;
    TKVDataModule dataModule;
    KVDataModule = &dataModule;
    // The double-authentication dialog, the photo-service export and the
    // financial statements' forms are created here, after the data module, as
    // their subsystems bring them.

    return app.exec();
}
