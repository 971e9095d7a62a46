#pragma once

#include <QString>

#include <initializer_list>

class QDateEdit;
class QWidget;

// A date field and the caption a refusal names it by (its label on the form).
struct CaptionedDate {
    const QDateEdit* field;
    QString caption;
};

// True when every field holds a date. Otherwise the first one that holds none
// is refused (the failure sound, then a warning naming it) and false is
// returned: its date() is then the bottom of its range, never a date the user
// chose, so nothing may be read, listed or printed from it.
bool DatesHeld(std::initializer_list<CaptionedDate> fields, QWidget* parent);

// The same for a period's two fields, labelled "Du :" and "Au :".
bool PeriodHeld(const QDateEdit* debut, const QDateEdit* fin, QWidget* parent);
