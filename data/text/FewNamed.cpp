/*
 * Cuts a name list to its first names, then appends a French count of the rest.
 */
#include "data/text/FewNamed.h"

QStringList FewNamed(const QStringList& names, int named)
{
    QStringList shown = names.mid(0, named);
    // For example, named 2 of five names keeps two names and adds "et 3 autres"; a named beyond
    // the list's size leaves others negative and adds nothing.
    const qsizetype others = names.size() - named;
    if (others == 1)
        shown.append(QStringLiteral("et 1 autre"));
    else if (others > 1)
        shown.append(QStringLiteral("et %1 autres").arg(others));
    return shown;
}
