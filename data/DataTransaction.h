#pragma once

#include <QString>

#include <functional>

// Runs work inside the data module's one write transaction: committed when it
// ends normally, rolled back when it raises (the error then goes on to the
// caller, which tells the user).
//
// The transaction writes a mark of its own (see SaveMark): when the
// connection is lost after its COMMIT was sent, the mark is looked for on a
// new session before anything is said. Found, the work is stored and this
// returns as after any commit; otherwise the failure raised says that nothing
// was recorded, or that the work may have been and that the user checks
// before doing it again.
// Inside a form's save (PendingSaveMark::InUse) the mark is the form's, kept for
// every try of its work until a commit is told.
void RunInTransaction(const std::function<void()>& work);

// The same for work that creates a record and returns the key it stored it
// under (a new category's id): the mark keeps that key, so that the form's
// work found stored after a lost reply is found with its record. Gives the
// key of the stored record.
QString RunKeyedTransaction(const std::function<QString()>& work);
