/*
 * Shared checks and helpers for the entity classes. Each check raises AppError with a fixed French
 * message when its input fails, and the queries go to the year connection.
 */
#include "data/EntitySupport.h"
#include "data/SchoolYear.h"
#include "platform/sql/AppError.h"

namespace Entity {

bool IsBlank(const QString& text)
{
    for (QChar c : text) {
        // Every code up to 32 counts as blank, control characters and space alike. An empty text
        // is blank.
        if (c.unicode() > 32)
            return false;
    }
    return true;
}

void CheckText(const QString& value, const QString& message)
{
    if (IsBlank(value))
        throw AppError(message);
}

void CheckId(long long id, const QString& message)
{
    if (id <= 0)
        throw AppError(message);
}

void CheckYear(const QString& annee)
{
    CheckText(annee, QStringLiteral("Vous devez passer l'annéée scolaire."));
}

QString YearTable(const QString& annee, const QString& table)
{
    // The code is trimmed before YearDatabaseName checks it and builds the database name.
    return QStringLiteral("`%1`.`%2`").arg(YearDatabaseName(annee.trimmed()), table);
}

QString UpperAscii(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper) {
        // Accented letters stay as they are, so only the 26 ASCII letters change.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return upper;
}

QString CheckedColumn(const QString& column, const QStringList& allowed)
{
    for (const QString& name : allowed) {
        if (name.compare(column.trimmed(), Qt::CaseInsensitive) == 0)
            return name;
    }
    throw AppError(QStringLiteral("Champ inconnu: %1").arg(column));
}

QString TextValue(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

SqlResult Query(const QString& sql, const QVariantList& values)
{
    return KVDataModule->Year().run(sql, values);
}

SqlResult Query(const QString& sql, const QVariantMap& values)
{
    return KVDataModule->Year().run(sql, values);
}

void CheckUnique(const SqlResult& result)
{
    if (result.size() > 1)
        throw AppError(QStringLiteral("Impossible de renvoyer un résultat unique."));
}

} // namespace Entity
