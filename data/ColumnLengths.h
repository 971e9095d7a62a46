#pragma once

#include <QString>

// The length the year database gives each of its text columns, and the range
// of each of its number columns, as the server's schema states them. Forms
// limit their fields to these, so that a user is stopped while he types,
// never by the server refusing a value too long when he saves.
class ColumnLengths {
public:
    // The longest text "table.column" of the year database holds, in
    // characters; 0 when it has no such text column, or when its schema
    // cannot be read now. The schema is read once per database and kept.
    static int Of(const QString& tableColumn);

    // The largest number "table.column" holds, times 10^decimals (in cents
    // for an amount typed with 2 decimals), its own decimals beyond those
    // cut off; 0 when it has no such number column, or when its schema
    // cannot be read now.
    static qint64 LargestScaled(const QString& tableColumn, int decimals);
};
