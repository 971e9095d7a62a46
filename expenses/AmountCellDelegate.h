#pragma once

#include <QStyledItemDelegate>

// The amount cells of the expense grid take digits, blanks and one decimal
// separator ("," or ".") with at most two decimals, and no more whole digits
// than the expense line's amount column holds: anything else is refused as
// it is typed.
class AmountCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};
