#include "expenses/AmountCellDelegate.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

QWidget* AmountCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9 \\x{00A0}\\x{202F}]{0,20}([,.][0-9]{0,2})?$")), editor));
    return editor;
}
