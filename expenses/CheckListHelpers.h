#pragma once

#include <QList>
#include <QString>

class QListWidget;

// The tick lists of the statement dialogs: items carrying an id.

void AddCheckItem(QListWidget* list, const QString& text, int id, bool checked);
void SetAllChecked(QListWidget* list, bool checked);
// The ids of the ticked items, in list order.
QList<int> CheckedIds(const QListWidget* list);
