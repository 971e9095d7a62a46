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
// caret stands where the click fell and typing edits the text there. A date
// typed in full is taken as typed, wherever the caret stood. The typed date
// is taken once the year is complete, or when the field is left.
//
// The field holds a real date or none: text that is no date (31/02/2014, a
// date outside the field's range, an incomplete or cleared text) stays as
// typed, marked, and the field holds no date until a date is typed, picked
// or set; a form refuses to save it (Refusal). Tab always leaves the field.
// Arrows up and down, the calendar and setDate behave as in QDateEdit.
class TypedDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TypedDateEdit(QWidget* parent = nullptr);

    // The date a typed text stands for; invalid while it is incomplete or not a date.
    static QDate DateFromTyped(const QString& typed);

    // False while the field shows text that is no date (date() then means nothing).
    bool HoldsDate() const { return m_holdsDate; }

    // Why a save refuses a field that holds no date, naming it by its caption;
    // empty when the field holds a date (or is no TypedDateEdit).
    static QString Refusal(const QDateEdit* field, const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString& text, int& position) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QString textFromDateTime(const QDateTime& dateTime) const override;

private:
    // Edits the text as typed; false for a key that is not part of typing a date.
    bool editTyped(QKeyEvent* event);
    // A key that moves the caret or has no place in a date, while typing.
    bool keepTyping(QKeyEvent* event);
    // The typed text, or the keys typed since typing began, is a complete date.
    bool typingComplete() const;
    void startTyping();
    // Ends typing: the date typed is taken, or the field holds none.
    void finishTyping();
    void takeTyped(const QString& typed, const QString& keys);
    void holdNoDate(const QString& shown);
    void dateSet();
    void mark(bool invalid);
    bool showsNoDate(const QString& text) const { return !m_holdsDate && text == m_shownText; }

    bool m_typing = false;
    const QValidator* m_validator = nullptr; // the field's own, set aside while typing
    QString m_keys;                          // digits and separators typed since typing began
    bool m_holdsDate = true;
    QString m_shownText; // what was typed, shown while the field holds no date
};
