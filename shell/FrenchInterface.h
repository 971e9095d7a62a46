#pragma once

class QCoreApplication;

// The program is written for a French-language workstation, whatever this
// machine's own settings: Qt's own dialogs and widgets (file dialogs,
// calendars, standard buttons) speak French too, and the default locale is
// French. Returns false when Qt's French translations are not installed (the
// program then runs with Qt's English texts).
bool UseFrenchInterface(QCoreApplication& app);
