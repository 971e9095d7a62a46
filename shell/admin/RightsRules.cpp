/*
 * Pure functions that work on a copy of the given rights list and return it, leaving the input
 * unchanged.
 */
#include "shell/admin/RightsRules.h"

QStringList ApplyRightBoxClick(const QStringList& rights, const RightBox& box, bool ticked)
{
    QStringList result = rights;
    if (ticked) {
        // The box's own key is handled first, then its ticks, and only missing keys are appended.
        // For example, ticking box "A" with ticks {"B"} on {"B"} gives {"B","A"}.
        for (const QString& key : QStringList{box.key} + box.ticks) {
            if (!result.contains(key))
                result.append(key);
        }
    } else {
        for (const QString& key : QStringList{box.key} + box.unticks)
            result.removeAll(key);
    }
    return result;
}

QStringList ApplyRightsPageClick(const QStringList& rights, int page, bool ticked)
{
    QStringList result = rights;
    for (const RightBox& box : RightBoxes()) {
        if (box.page == page)
            result = ApplyRightBoxClick(result, box, ticked);
    }
    return result;
}
