/*
 * Builds one bound label condition for the category and charge search boxes.
 */
#include "expenses/ExpenseSearch.h"
#include "platform/sql/SqlRunner.h"

QString LabelSearchCondition(const QString& column, const QString& typed, QVariantList& values)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    // The length tested is that of the untrimmed text, so "  ab  " counts 6, while the value bound
    // is trimmed.
    if (typed.size() < 128) {
        values.append(QStringLiteral("%") + EscapeLikePattern(text) + QStringLiteral("%"));
        return column + QStringLiteral(" LIKE ?");
    }
    values.append(text);
    return column + QStringLiteral(" = ?");
}
