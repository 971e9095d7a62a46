#pragma once

#include <QDateEdit>
#include <QString>

class QValidator;

// A date field that takes a date typed as it is written: "05/03/2014",
// "5/3/2014" or "05032014" give the 5th of March 2014 (day, month, year).
// Qt's own date field moves between its sections on digits and separators
// in a way that loses the typed day. What is typed shows as typed; a complete
// date that does not exist (31/02/2014) or lies outside the field's range is
// not taken, and the field shows its date again. Arrows, the calendar and
// setDate behave as in QDateEdit.
class TypedDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TypedDateEdit(QWidget* parent = nullptr);

    // The date a typed text stands for; invalid while it is incomplete or not a date.
    static QDate DateFromTyped(const QString& typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showTyped();
    // Ends typing: the field shows its date again, with its own validation.
    void finishTyping();

    QString m_typed;
    const QValidator* m_validator = nullptr; // the field's own, set aside while typing
};
