#pragma once

#include <QString>
#include <QStringList>

// Names a worksheet may carry: at most 31 characters, none of []:*?/\, no
// apostrophe at either end, and no two sheets of a workbook with the same
// name regardless of case.
class SpreadsheetSheetName {
public:
    static constexpr int MaximumLength = 31;

    // The name with the forbidden characters removed, then cut to 31 characters.
    static QString Clean(const QString& name);
    // Clean(name), followed by " (2)", " (3)"... (cutting the name to make room)
    // when a sheet of the workbook already has that name; an empty name becomes
    // "Feuil" followed by the sheet's number.
    static QString Unique(const QString& name, const QStringList& taken);
};
