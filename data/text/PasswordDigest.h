#pragma once

#include <QString>

// The stored form of a user's password (utilisateur.pass): 40 lower-case hex
// digits of the SHA-1 of the password's single-byte (Latin-1) bytes, the form
// the sibling programs sharing the table read too. The program computes it
// itself, so the password never reaches SQL text.
QString UserPasswordDigest(const QString& password);

// Whether every character of the password has a single-byte (Latin-1) form.
// The stored digest cannot tell other characters apart (each would count as
// "?"), so no such password is chosen, and none is accepted at a check.
bool IsStorablePassword(const QString& password);

// The refusal of a chosen password that is not storable.
QString UnstorablePasswordMessage();
