#include "data/SchoolYear.h"
#include "platform/sql/AppError.h"

#include <QRegularExpression>

bool IsSchoolYearCode(const QString& code)
{
    // Anchored to the whole text: "$" alone would let a final line break through.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}/[0-9]{4}")));
    return pattern.match(code).hasMatch();
}

QString YearDatabaseName(const QString& code)
{
    if (!IsSchoolYearCode(code))
        throw AppError(QStringLiteral("Année scolaire invalide: %1").arg(code));
    return QStringLiteral("bd_") + QString(code).replace(QLatin1Char('/'), QLatin1Char('_'));
}
