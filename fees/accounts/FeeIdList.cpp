/*
 * Turns a comma-separated text of fee ids into integers and builds SQL conditions that bind them
 * as values, one placeholder per id.
 */
#include "fees/accounts/FeeIdList.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"

#include <QStringList>

QList<int> ParseFeeIdList(const QString& listeIdFrais)
{
    QList<int> ids;
    if (listeIdFrais.trimmed().isEmpty())
        return ids;
    for (const QString& piece : listeIdFrais.split(QLatin1Char(','))) {
        bool ok = false;
        // A blank piece, as in "3,,5" or "3,", fails toInt, so it raises the error too.
        const int id = piece.trimmed().toInt(&ok);
        if (!ok)
            throw AppError(QStringLiteral("Liste de frais incorrecte : ") + listeIdFrais);
        ids.append(id);
    }
    return ids;
}

QString FeeIdCondition(const QString& column, const QList<int>& ids, QVariantList& values)
{
    // Nothing is in an empty list (and "IN ()" is no statement).
    if (ids.isEmpty())
        return QStringLiteral("1 = 0");
    for (int id : ids)
        values.append(id);
    return column + QStringLiteral(" IN (") + Placeholders(int(ids.size())) + QLatin1Char(')');
}

QString FeeIdFilter(const QString& joiner, const QString& column, const QList<int>& ids, QVariantList& values)
{
    // For an empty list, neither the text nor values change.
    return ids.isEmpty() ? QString() : joiner + FeeIdCondition(column, ids, values);
}
