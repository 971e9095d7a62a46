#pragma once

#include "platform/ui/MessageDialogs.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class AppError;
class QWidget;
class TFeeSetupGrid;

// What the expense forms share around their lists and saves.

// A click on a column title of the grid calls back with that column's
// field, taken from `fields` (one per column, in order).
void OnTitleClick(TFeeSetupGrid* grid, QWidget* form, const QStringList& fields,
                  std::function<void(const QString& field)> clicked);

// A refused input: the failure sound and a plain message box.
void RefuseExpenseInput(const QString& message, QWidget* parent);

// A write that failed: rolled back (whatever is still open), the failure
// sound, and "Une erreur est survenue. Opération annulée." with the error.
void ShowExpenseFailure(const AppError& error, QWidget* parent);

// A period whose first day comes after its last is refused with a message.
bool CheckPeriod(const QDate& debut, const QDate& fin, QWidget* parent);

// Runs a write; false once its failure is shown.
bool RunExpenseWrite(QWidget* parent, const std::function<void()>& write);
// The same for a deletion from a list: once its failure is shown, the list
// reads again (`reload`).
bool RunExpenseDeletion(QWidget* parent, const std::function<void()>& write, const std::function<void()>& reload);
