#pragma once

#include <QDateTime>
#include <QString>

// Appends rows to the audit journal (table journal of the year chosen at
// login): who did what, when by the server's clock, and from which workstation.
//
// The journal viewer keeps the name TJournal and derives from this class, so
// that TJournal::UpdateJournal (and Journal->UpdateJournal) is this one
// function; code of the data layer, which cannot see the viewer, calls
// JournalWriter::UpdateJournal directly.
class JournalWriter {
public:
    // One row with the login, label, operation and domain as given, the
    // workstation (computer name "-" local address) and the server's date and
    // time to the minute. Nothing for an empty login. Opens no transaction:
    // inside the caller's, the row is committed or rolled back with it, and a
    // row that cannot be written raises, so that the caller rolls back. Outside
    // a transaction the server's failure is not raised (the row is lost and the
    // work goes on), but a row that passed no save's door is refused and raises.
    static void UpdateJournal(const QString& Login, const QString& LibelleOperation,
                              const QString& Operation, const QString& Domaine);
    // The same row dated by a server-clock reading the caller already made
    // for the work it records (a receipt's own date and time), so that the
    // clock is not read again.
    static void UpdateJournal(const QString& Login, const QString& LibelleOperation,
                              const QString& Operation, const QString& Domaine, const QDateTime& horodatage);

    // A row of the session itself (a login, a refused login, a logout, the
    // program's end), written outside any save and never raising: lost, the
    // session goes on. Every other row belongs to a save's transaction.
    static void SessionEvent(const QString& Login, const QString& LibelleOperation, const QString& Operation,
                             const QString& Domaine);

    // The workstation as the journal names it.
    static QString Workstation();
};
