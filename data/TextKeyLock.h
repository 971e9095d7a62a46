#pragma once

#include <QString>
#include <QStringList>

// A lock on a text rather than a row, held until the data module's open
// transaction ends: two saves taking the same key take turns, the second
// waiting (within the server's lock wait) until the first commits or rolls
// back, while saves of other keys go on. Keys compare as the tables' names
// do (case and accents ignored); only their first 19 characters count, so
// two long keys alike that far take turns too.
//
// It is a row of the marks table under the key, written and deleted inside
// the transaction: never committed, it is seen by nobody, and its key's lock
// is what the second save waits for.
void LockTextKey(const QString& key);

// The same for several keys at once (a list of students), a few statements
// for all of them, taken in one order whoever takes them, so that two saves
// sharing some keys cannot each hold one the other waits for.
void LockTextKeys(QStringList keys);
