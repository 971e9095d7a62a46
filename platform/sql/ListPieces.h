#pragma once

#include "platform/sql/SqlResult.h"
#include "platform/sql/SqlRunner.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// One key of a list's order: what the server sorts on, the column of the
// rows read that holds its value, and its direction.
struct SortKey {
    QString expression;
    QString column;
    bool descending = false;
};

// A piece of a list, and whether rows may follow it.
struct ListPiece {
    SqlResult rows;
    bool more = false;
};

// A column that leads a list's order and has a key of its own to be read by
// in ranges: the list's column, what it sorts on, the tables its ranges are
// found on, whether those tables lead the join of a range, and whether a row
// may hold no value there.
struct RangeKey {
    QString column;
    QString expression;
    QString boundFrom;
    bool leadsJoin = true;
    bool nullable = false;
};

// A long list read a piece at a time in one fixed order, each piece the rows
// that follow the last one read, so that opening, sorting or searching a
// list costs the piece on screen, never the whole list. Read piece after
// piece, the rows are those of one read in its order: a row saved meanwhile
// before the last row read is not seen, none is seen twice. The order's last
// key must be one no two rows share.
class ListPieces {
public:
    // The list's statement up to its conditions ("SELECT … WHERE …", to which
    // "AND …" is added), its values appended; rangeLeads: the rows are read
    // by ranges of the range key's tables, which then lead the join.
    using Selection = std::function<QString(QVariantList& values, bool rangeLeads)>;

    ListPieces(const SqlRunner& runner, Selection selection, QList<SortKey> keys);

    // About `limit` rows after the last of `read` (from the first when it
    // holds none), through ORDER BY and LIMIT.
    ListPiece After(const SqlResult& read, int limit) const;
    // The rows after the last of `read` whose leading value is within the
    // next `limit` values of the key's own index, ties never split between
    // two pieces, the rest of the order sorting the range: a piece costs the
    // rows it holds, not the sorting of the whole list however far it has
    // been read. Rows without a value come first going up and last going
    // down, as the server sorts them.
    ListPiece ByRanges(const RangeKey& key, const SqlResult& read, int limit) const;

    // The ORDER BY clause of the keys.
    static QString OrderBy(const QList<SortKey>& keys);
    // The condition of the rows after `row` in the order of `keys`.
    static QString RowsAfter(const QList<SortKey>& keys, const SqlRow& row, QVariantList& values);

private:
    QVariant rangeEnd(const RangeKey& key, const std::optional<QVariant>& last, int limit) const;

    // Kept by value: it only names a connection, and callers build pieces
    // from a runner they made for the call.
    SqlRunner m_runner;
    Selection m_selection;
    QList<SortKey> m_keys;
    QString m_order;
};
