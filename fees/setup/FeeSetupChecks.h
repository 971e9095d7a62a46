#pragma once

#include "forms/FormSave.h"

#include <QDate>
#include <QString>

class QDateEdit;
class QLineEdit;
class QWidget;
class TFeeNumberEdit;

// Checks of the fee set-up forms before they save. Each one that fails tells
// the user why and returns false; the form then stops.

// A number entry holding a valid number; when it does not, the message is
// shown and the entry takes the focus.
bool CheckFeeNumber(TFeeNumberEdit* edit, const QString& message, QWidget* parent);

// A fee's label given and its priority valid.
bool CheckFeeLabelAndPriority(QLineEdit* libelle, TFeeNumberEdit* priorite, QWidget* parent);

// The field holds a due date, on or after the earliest allowed (days are compared).
bool CheckFeeDueDate(const QDateEdit* field, const QDate& earliest, QWidget* parent);

inline const QString TakenFeeLabelMessage =
    QStringLiteral("Il existe déjà un frais avec ce libellé. \r\nBien vouloir modifier le libellé saisie.");

// Tells that another fee carries the label already, and puts the focus on it.
void RefuseTakenFeeLabel(QLineEdit* libelle, QWidget* parent);
// For a save of the label: another workstation saved the same label first
// (the database's unique key refused it), told as the check tells it.
DuplicateKeyRefusal TakenFeeLabelRefusal(QLineEdit* libelle);
