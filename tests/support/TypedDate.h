#pragma once

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

// Types into a date field as a user who selected its text would, then leaves
// it with Tab; "\b" alone clears it.
inline void TypeDate(QDateEdit* field, const QString& typed)
{
    field->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
}
