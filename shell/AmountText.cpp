/*
 * Removes group separators from an amount text by rebuilding it from its three-digit groups,
 * working from the right.
 */
#include "shell/AmountText.h"

QString RemoveThousandsSeparators(const QString& amount)
{
    const qsizetype length = amount.size();
    // Positions below count from 1, as the separators are found from the end.
    const auto at = [&amount](qsizetype position) { return amount[position - 1]; };
    if (length <= 6 || (at(length - 6) >= QLatin1Char('0') && at(length - 6) <= QLatin1Char('9')))
        return amount;
    QString result = amount.right(3);
    qsizetype head = 0;
    // separator is the 1-based position of a separator, which is also the 0-based index of the
    // group after it; for "12 345 678,00" it takes 7, then 3, and head ends as "12".
    for (qsizetype separator = length - 6; separator > 0; separator -= 4) {
        result.prepend(amount.mid(separator, 3));
        head = separator - 1;
    }
    return amount.left(head) + result;
}
