#pragma once

#include <QString>
#include <QVariantList>

// A statement built by one routine and opened by another: its text with
// positional placeholders and the values they take, in order.
struct BoundStatement {
    QString sql;
    QVariantList values;
};
