#pragma once

#include <QStringList>

// The words of the audit journal, as callers write them and as the viewer
// offers them in its filters, in the order the lists show them. Callers also
// write "Arrêt" (quitting) and "Déconnexion" (logging out), which the viewer's
// operation list leaves out: such rows show under "all operations" only.
namespace JournalConstants {

QStringList Operations();
QStringList Domaines();
// The domain of the logins, the logouts and the changes to the users' accounts.
QString AdministrationDomain();

} // namespace JournalConstants
