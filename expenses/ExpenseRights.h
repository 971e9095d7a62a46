#pragma once

#include "data/UserSession.h"

#include <QString>

// Who may do what with the expenses. The right "Gestion des dépenses" is
// stored under the key NOTE_IMPRESSION (the marks module's print box stores
// the same key); every write also needs a year that may still be modified.
// The checks run in the routines that write, not only in the buttons, so a
// button left enabled by mistake still changes nothing.

bool MayManageExpenses(const UserSession& session);
bool MayWriteExpenses(const UserSession& session);

// Each raises AppError with the refusal when the session may not.
void RequireExpenseRight(const UserSession& session);
void RequireExpenseWrite(const UserSession& session);

// The application title followed by the form's purpose.
QString ExpenseCaption(const QString& suffix);
