#pragma once

#include <QValidator>

// Turns what is typed into an edit into upper case as it is typed, in one
// change, so that a search that follows every change runs once per key.
class UpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    explicit UpperCaseValidator(QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;
};
