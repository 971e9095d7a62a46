#pragma once

#include <QString>

#include <optional>

// The mark a save writes with its rows, in the same transaction (a row of
// marque_enregistrement): by it the workstation finds out, after the reply
// of the commit was lost, whether the server holds the save, and under what
// key (the matricule, the expense number...). Payments keep theirs on the
// receipt instead (see LostReplyOutcome).
namespace SaveMark {

// Writes the mark in the data module's open transaction: what was saved and
// the key it was stored under. Raises when no transaction is open on the
// server, so that a mark never outlives the rows it stands for.
void Write(const QString& mark, const QString& what, const QString& key);

// The key stored under the mark; nothing when the server holds no such mark.
// A lost session's transaction the server still runs is waited for.
std::optional<QString> Find(const QString& mark);

} // namespace SaveMark
