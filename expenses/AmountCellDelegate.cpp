#include "expenses/AmountCellDelegate.h"
#include "forms/ColumnLimits.h"
#include "forms/FeeNumberEdit.h"

#include <QRegularExpressionValidator>

QWidget* AmountCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new TFeeNumberEdit(parent, QStringLiteral("MontantLigne"), 2, true);
    LimitToColumn(editor, QStringLiteral("lignedepense.mtant"));
    // No more whole digits than the column holds, blanks between them as
    // the amount is shown: a longer number is stopped as it is typed.
    const int wholeDigits = int(QString::number(qMax<qint64>(editor->LargestScaled() / 100, 1)).size());
    editor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[ \\x{00A0}\\x{202F}]*([0-9][ \\x{00A0}\\x{202F}]*){0,%1}([,.][0-9]{0,2})?$")
                               .arg(wholeDigits)),
        editor));
    return editor;
}

#include "moc_AmountCellDelegate.cpp"
