/*
 * Builds and reads tick lists whose items carry an integer id under Qt::UserRole: AddCheckItem
 * stores it, SetAllChecked ticks or clears every row, and CheckedIds reads back the ids of the
 * ticked rows.
 */
#include "expenses/CheckListHelpers.h"

#include <QListWidget>

void AddCheckItem(QListWidget* list, const QString& text, int id, bool checked)
{
    // Passing the list as parent appends the item and gives the list its ownership.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, id);
}

void SetAllChecked(QListWidget* list, bool checked)
{
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> CheckedIds(const QListWidget* list)
{
    QList<int> ids;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            ids.append(list->item(row)->data(Qt::UserRole).toInt());
    }
    return ids;
}
