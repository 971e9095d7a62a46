/*
 * Form-side checks for the fee set-up dialogs. They report through MessageDialogs and, where a
 * field is at fault, move the focus to it.
 */
#include "fees/setup/FeeSetupChecks.h"
#include "data/text/NameRules.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupTexts.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/TypedDateEdit.h"

#include <QDateEdit>
#include <QLineEdit>

bool CheckFeeNumber(TFeeNumberEdit* edit, const QString& message, QWidget* parent)
{
    if (edit->IsValid())
        return true;
    MessageDialogs::Plain(message, parent);
    edit->setFocus();
    return false;
}

bool CheckFeeLabelAndPriority(QLineEdit* libelle, TFeeNumberEdit* priorite, QWidget* parent)
{
    // The label is checked first. A missing one is reported as an error without moving the focus,
    // and the priority is not checked.
    if (NameMissing(libelle->text())) {
        MessageDialogs::Error(QStringLiteral("Veuillez indiquer le libéllé de ce frais"), parent);
        return false;
    }
    return CheckFeeNumber(priorite, QStringLiteral("La priorité est Invalide"), parent);
}

bool CheckFeeDueDate(const QDateEdit* field, const QDate& earliest, QWidget* parent)
{
    const QString refusal = TypedDateEdit::Refusal(field, QStringLiteral("Date limite de Payement"));
    // The field's own refusal, for example no date entered, is shown before the range is checked.
    if (!refusal.isEmpty()) {
        MessageDialogs::Plain(refusal, parent);
        return false;
    }
    // Equal to earliest passes.
    if (field->date() >= earliest)
        return true;
    MessageDialogs::Plain(QStringLiteral("Le délais de payement doit être une date après le ") + FeeDateText(earliest),
                          parent);
    return false;
}

void RefuseTakenFeeLabel(QLineEdit* libelle, QWidget* parent)
{
    MessageDialogs::Plain(TakenFeeLabelMessage, parent);
    libelle->setFocus();
}

DuplicateKeyRefusal TakenFeeLabelRefusal(QLineEdit* libelle)
{
    // The same message as RefuseTakenFeeLabel, shown as a plain message and pointing at the label
    // field.
    return {TakenFeeLabelMessage, MessageKind::Plain, libelle};
}
