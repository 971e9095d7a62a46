#pragma once

#include <QString>
#include <QStringList>

// A statement written with named placeholders (":name"), as the server takes
// it: each placeholder turned into "?", and the names in the order they stand
// (a name used twice stands twice). Text in quotes, back-quotes and comments
// is left alone, and so are "::" and a colon not followed by a name.
struct NamedPlaceholders {
    QString positionalSql;
    QStringList names;

    static NamedPlaceholders Parse(const QString& sql);
};
