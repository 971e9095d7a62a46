/*
 * Checks date fields in the order given, stops at the first whose TypedDateEdit refusal is not
 * empty, and shows that refusal as a warning.
 */
#include "forms/DateFieldChecks.h"
#include "forms/FormWidgets.h"
#include "platform/ui/TypedDateEdit.h"

bool DatesHeld(std::initializer_list<CaptionedDate> fields, QWidget* parent)
{
    for (const CaptionedDate& date : fields) {
        const QString refusal = TypedDateEdit::Refusal(date.field, date.caption);
        if (!refusal.isEmpty()) {
            RefuseInput(refusal, MessageKind::Warning, parent);
            return false;
        }
    }
    return true;
}

bool PeriodHeld(const QDateEdit* debut, const QDateEdit* fin, QWidget* parent)
{
    return DatesHeld({{debut, QStringLiteral("Du")}, {fin, QStringLiteral("Au")}}, parent);
}
