/*
 * Turns cell values into fixed-format display text, choosing the form by the QVariant's type and
 * falling back to QVariant::toString for any other type.
 */
#include "platform/workbook/SpreadsheetDisplayText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

QString SpreadsheetDisplayText::Number(double value)
{
    // Whole values under 1e15 go through qint64 so 3.0 shows as "3"; the bound keeps the cast in
    // range.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fractions, very large numbers, NaN and infinities use 'g' with 15 significant digits, so 0.1
    // shows as "0.1".
    return QString::number(value, 'g', 15);
}

QString SpreadsheetDisplayText::Text(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("VRAI") : QStringLiteral("FAUX");
    case QMetaType::Double:
    case QMetaType::Float:
        return Number(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        // A time read from a format without seconds shows none, as the
        // workstation writes a time.
        return value.toTime().toString(value.toTime().second() == 0 && value.toTime().msec() == 0
                                           ? QStringLiteral("HH:mm")
                                           : QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}
