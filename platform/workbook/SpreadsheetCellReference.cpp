/*
 * Converts between column numbers and bijective base-26 letters, and builds or parses A1
 * addresses, keeping every result within MaximumRow and MaximumColumn.
 */
#include "platform/workbook/SpreadsheetCellReference.h"

QString SpreadsheetCellReference::ColumnName(int column)
{
    if (column < 1 || column > MaximumColumn)
        return {};
    QString name;
    // Letters come from the right, subtracting 1 before each step since there is no zero digit: 28
    // gives (27 % 26) = 1, 'B', then rest 1 gives 'A', so "AB".
    for (int rest = column; rest > 0; rest = (rest - 1) / 26)
        name.prepend(QChar('A' + (rest - 1) % 26));
    return name;
}

int SpreadsheetCellReference::ColumnNumber(QStringView letters)
{
    // Four letters start at AAAA = 18279, already beyond MaximumColumn.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (QChar letter : letters) {
        const char16_t upper = letter.toUpper().unicode();
        if (upper < u'A' || upper > u'Z')
            return 0;
        column = column * 26 + (upper - u'A' + 1);
    }
    return column <= MaximumColumn ? column : 0;
}

QString SpreadsheetCellReference::Text(int row, int column)
{
    return ColumnName(column) + QString::number(row);
}

bool SpreadsheetCellReference::Parse(QStringView text, int& row, int& column)
{
    qsizetype position = 0;
    auto skipDollar = [&] {
        if (position < text.size() && text[position] == u'$')
            ++position;
    };
    skipDollar();
    const qsizetype lettersStart = position;
    // isLetter also accepts non-ASCII letters; ColumnNumber then returns 0 and the parse fails.
    while (position < text.size() && text[position].isLetter())
        ++position;
    const int parsedColumn = ColumnNumber(text.mid(lettersStart, position - lettersStart));
    skipDollar();
    const QStringView digits = text.mid(position);
    bool numeric = !digits.isEmpty();
    for (QChar digit : digits)
        numeric = numeric && digit >= u'0' && digit <= u'9';
    // Seven digits cover MaximumRow and keep toInt from overflowing; an empty or non-numeric tail
    // gives 0, which IsInsideSheet rejects.
    const int parsedRow = numeric && digits.size() <= 7 ? digits.toInt() : 0;
    if (!IsInsideSheet(parsedRow, parsedColumn))
        return false;
    row = parsedRow;
    column = parsedColumn;
    return true;
}

bool SpreadsheetCellReference::IsInsideSheet(int row, int column)
{
    return row >= 1 && row <= MaximumRow && column >= 1 && column <= MaximumColumn;
}
