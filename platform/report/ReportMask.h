#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

// Display masks of report fields and expressions, in the notation the layouts
// are written in:
// - numbers: "#,##0.00", "#,0.00", "00.00", "#,##0.00 F CFA": "0" a digit always
//   shown, "#" a digit shown when significant, the first "." the decimal point,
//   a "," among the digits groups thousands by three; text before or after the
//   digits (quoted or not) is printed as it stands; up to three sections
//   "positive;negative;zero". Rounding is half away from zero.
// - dates and times: "dd/mm/yyyy", "hh:nn", "hh:mm" (letters in any case; "m"
//   right after an hour means minutes), "d", "mmm", "mmmm" (French names), "yy",
//   "ss", "zzz"; "/" and ":" print as themselves.
// Separators never come from the workstation's own settings: amounts are
// written as a French-language workstation writes them, a space between
// thousands and a decimal comma ("#,##0.00" gives "50 000,00"), unless the
// caller gives others.
class ReportMask {
public:
    static inline const QChar DefaultThousands = QLatin1Char(' ');
    static inline const QChar DefaultDecimal = QLatin1Char(',');

    // A value as the mask shows it. A null value gives an empty text; an empty
    // mask gives the value's plain text (dates dd/mm/yyyy, times hh:mm:ss).
    static QString Format(const QVariant& value, const QString& mask,
                          QChar thousands = DefaultThousands, QChar decimal = DefaultDecimal);

    static QString FormatNumber(double value, const QString& mask,
                                QChar thousands = DefaultThousands, QChar decimal = DefaultDecimal);
    static QString FormatDateTime(const QDateTime& moment, const QString& mask);

    // Plain text of a value without mask.
    static QString PlainText(const QVariant& value);

    // Whether a mask describes a date or time rather than a number.
    static bool IsDateMask(const QString& mask);
};
