#pragma once

#include <QString>

// The condition "the fee in feeColumn is validly linked to the level that
// levelSql gives" (both our own SQL: a column, a placeholder whose value the
// caller binds, or a subquery), for every reading of a student's fees by his
// level. A fee counts once however many valid links it has: a year made by an
// earlier version may hold two for one fee and level, left by a race that the
// unique key now refuses, and his instalment rows charge the fee once.
// linksTable names the links' table (another year's, for a read of that year).
QString FeeLinkedToLevel(const QString& feeColumn, const QString& levelSql,
                         const QString& linksTable = QStringLiteral("frais_niveau"));
