/*
 * Cleans worksheet names and makes them unique within a workbook, cutting by UTF-16 units without
 * splitting surrogate pairs.
 */
#include "platform/workbook/SpreadsheetSheetName.h"

namespace {

// Cut to at most `length` UTF-16 units without splitting a surrogate pair.
QString cut(const QString& text, int length)
{
    if (text.size() <= length)
        return text;
    // A high surrogate in the cut's last place would leave half a pair, so the cut is one unit
    // shorter.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString withoutEdgeApostrophes(QString text)
{
    while (text.startsWith(u'\''))
        text.remove(0, 1);
    while (text.endsWith(u'\''))
        text.chop(1);
    return text;
}

} // namespace

QString SpreadsheetSheetName::Clean(const QString& name)
{
    QString cleaned;
    cleaned.reserve(name.size());
    for (QChar c : name) {
        // Control characters below U+0020 are dropped along with the forbidden ones.
        if (!QStringLiteral("[]:*?/\\").contains(c) && c.unicode() >= 0x20)
            cleaned.append(c);
    }
    // The cut may uncover an apostrophe at the end.
    return withoutEdgeApostrophes(cut(withoutEdgeApostrophes(cleaned), MaximumLength));
}

QString SpreadsheetSheetName::Unique(const QString& name, const QStringList& taken)
{
    QString base = Clean(name);
    if (base.isEmpty())
        base = QStringLiteral("Feuil%1").arg(taken.size() + 1);
    QString candidate = base;
    for (int number = 2; taken.contains(candidate, Qt::CaseInsensitive); ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        // For number 2, " (2)" takes 4 units, so the base is cut to 27.
        candidate = cut(base, MaximumLength - int(suffix.size())) + suffix;
    }
    return candidate;
}
