#pragma once

#include <QString>

// The length the year database gives each of its text columns, as the
// server's schema states it. Forms limit their fields to these lengths, so
// that a user is stopped while he types, never by the server refusing a
// value too long when he saves.
class ColumnLengths {
public:
    // The longest text "table.column" of the year database holds, in
    // characters; 0 when it has no such text column, or when its schema
    // cannot be read now. The schema is read once per database and kept.
    static int Of(const QString& tableColumn);
};
