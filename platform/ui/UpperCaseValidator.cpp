/*
 * Upper-cases the whole input on each validation and always accepts it, leaving the caret
 * unchanged.
 */
#include "platform/ui/UpperCaseValidator.h"

UpperCaseValidator::UpperCaseValidator(QObject* parent) : QValidator(parent) {}

QValidator::State UpperCaseValidator::validate(QString& input, int& position) const
{
    Q_UNUSED(position);
    input = input.toUpper();
    return Acceptable;
}

#include "moc_UpperCaseValidator.cpp"
