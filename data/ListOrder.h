#pragma once

#include <QString>
#include <QStringList>

// Sorting of the list forms by a clicked column title. The column reaches the
// ORDER BY text only after it is found among the grid's own columns, and the
// direction only as ASC or DESC.

// After a click: "desc" when the current direction is exactly "asc", "asc"
// otherwise (so an opener's "ASC" first turns into "asc").
QString NextSortDirection(const QString& current);

// "DESC" for "desc" in any case, "ASC" for anything else.
QString SqlSortDirection(const QString& direction);

// The column when it is one of the allowed ones; raises AppError otherwise.
QString SqlSortColumn(const QString& column, const QStringList& allowed);
