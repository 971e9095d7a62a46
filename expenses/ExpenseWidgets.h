#pragma once

#include "forms/FormSave.h"
#include "platform/ui/MessageDialogs.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TFeeSetupGrid;

// What the expense forms share around their lists and saves.

// A click on a column title of the grid calls back with that column's
// field, taken from `fields` (one per column, in order).
void OnTitleClick(TFeeSetupGrid* grid, QWidget* form, const QStringList& fields,
                  std::function<void(const QString& field)> clicked);

// A refused input: the failure sound and a plain message box.
void RefuseExpenseInput(const QString& message, QWidget* parent);

// How a write of the expense forms fails (SaveFromForm): rolled back, the
// failure sound, and "Une erreur est survenue. Opération annulée." with the
// error; then `afterFailure`, such as a list read again after a deletion.
FormSaveFailure ExpenseSaveFailure(QWidget* parent, std::function<void()> afterFailure = {});

// A period whose first day comes after its last is refused with a message.
bool CheckPeriod(const QDate& debut, const QDate& fin, QWidget* parent);
