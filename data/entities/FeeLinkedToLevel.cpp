#include "data/entities/FeeLinkedToLevel.h"

QString FeeLinkedToLevel(const QString& feeColumn, const QString& levelSql, const QString& linksTable)
{
    // A test of existence rather than a join: a join gives the fee's row once
    // per link, and every sum over it counts the fee that many times.
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 LNK WHERE LNK.id_frais = %2 AND LNK.code_niveau = %3 "
                          "AND LNK.etat = 'V')")
        .arg(linksTable, feeColumn, levelSql);
}
