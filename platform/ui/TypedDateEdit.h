#pragma once

#include <QDateEdit>
#include <QString>

class QValidator;

// A date field that takes a date typed as it is written: "05/03/2014",
// "5/3/2014" or "05032014" give the 5th of March 2014 (day, month, year).
// Qt's own field moves between its sections on digits, separators and Tab,
// so that it loses the typed day and keeps the focus for three presses of
// Tab. Here the field's text is edited like any text field: reached by the
// keyboard it is selected whole, so that typing replaces it; clicked, the
// caret stands where the click fell and typing edits the text there. The
// typed date is taken once the year is complete, or when the field is left;
// a date that does not exist (31/02/2014), lies outside the field's range or
// is left incomplete is not taken, and the field shows its date again. Tab
// always leaves the field. Arrows up and down, the calendar and setDate
// behave as in QDateEdit.
class TypedDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TypedDateEdit(QWidget* parent = nullptr);

    // The date a typed text stands for; invalid while it is incomplete or not a date.
    static QDate DateFromTyped(const QString& typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Edits the text as typed; false for a key that is not part of typing a date.
    bool editTyped(QKeyEvent* event);
    // A key that moves the caret or has no place in a date, while typing.
    bool keepTyping(QKeyEvent* event);
    void startTyping();
    // Ends typing: a complete date typed is taken, then the field shows its
    // date again with its own validation.
    void finishTyping();
    void takeTyped(const QString& typed);

    bool m_typing = false;
    const QValidator* m_validator = nullptr; // the field's own, set aside while typing
};
