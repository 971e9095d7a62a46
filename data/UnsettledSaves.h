#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The saves of this workstation whose outcome the server could not tell (the
// reply of their commit lost, the server out of reach to ask), each with the
// records it replaced, until the server is asked again. A form doing the same
// work again asks first; a record found changed since its form read it is
// blamed on this workstation's own save only when that save wrote it.
namespace UnsettledSaves {

// The save under `mark`, which replaced `records` (RecordName), may have
// been stored. A save that writes marks of its own in its rows (a group's
// receipts) gives the marks its try wrote: it is looked for by them, not by
// the records its form reads again since, which may no longer lead to them.
void Remember(const QString& mark, const QStringList& records, const QStringList& marksWritten = {});
// The marks the unsettled save under `mark` wrote: those it gave, else its
// own mark.
QStringList MarksWritten(const QString& mark);
// Its outcome is known now.
void Forget(const QString& mark);
bool Holds(const QString& mark);
// The unsettled save that replaced this record, if any. A refusal that
// names no record (a first row found written since the form read none) may
// be any unsettled save's: the latest is given.
std::optional<QString> MarkOfSaveThatWrote(const QString& record);

// How a record is named here: its table and its key.
QString RecordName(const QString& table, const QString& key);

// The records the transaction running now replaced (RecordAsRead notes them
// as it locks them), from its start.
void StartNoting();
void Note(const QString& record);
QStringList Noted();

} // namespace UnsettledSaves
