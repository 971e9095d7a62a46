#pragma once

#include <QString>
#include <QVariant>

// The text a value shows in a cell or a text export: whole numbers without a
// decimal part, other numbers with a "." and up to 15 significant digits,
// dates dd/MM/yyyy, times hh:mm (hh:mm:ss when they have seconds), booleans "VRAI"/"FAUX", nothing for an
// empty value. Fixed separators: the workstation's locale plays no part.
class SpreadsheetDisplayText {
public:
    static QString Text(const QVariant& value);
    static QString Number(double value);
};
