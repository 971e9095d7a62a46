/*
 * Builds data sources from three closures (reset, next, ahead) that share one cursor through a
 * shared_ptr, so copies of a source move through the same position. List sources load their whole
 * list again at each reset, for the given master record. Result sources turn rows into records
 * only as they are reached. Piece sources ask for pieces on demand, and callback sources give no
 * count ahead.
 */
#include "platform/report/ReportDataSource.h"
#include "platform/sql/SqlDataSet.h"

#include <algorithm>

namespace {

QList<ReportRecord> recordsOf(const SqlResult& result)
{
    QList<ReportRecord> records;
    records.reserve(result.size());
    for (const SqlRow& row : result.rows)
        records.append(ReportRecord::FromSqlRow(row));
    return records;
}

QList<ReportRecord> recordsOf(const QList<QVariantMap>& rows)
{
    QList<ReportRecord> records;
    records.reserve(rows.size());
    for (const QVariantMap& row : rows)
        records.append(ReportRecord::FromMap(row));
    return records;
}

// Records loaded by the last reset, and the index of the next one `next` hands out. Before any
// reset the list is empty, so `next` answers false.
struct ListCursor {
    QList<ReportRecord> records;
    int position = 0;
};

} // namespace

ReportDataSource ReportDataSource::FromRecordList(
    std::function<QList<ReportRecord>(const ReportRecord&)> load)
{
    auto cursor = std::make_shared<ListCursor>();
    ReportDataSource source;
    // Calls the loader again on each reset, so a sub-detail's records are fetched anew for every
    // master record it prints under.
    source.m_reset = [cursor, load](const ReportRecord& master) {
        cursor->records = load(master);
        cursor->position = 0;
    };
    source.m_next = [cursor](ReportRecord& record) {
        if (cursor->position >= cursor->records.size())
            return false;
        record = cursor->records[cursor->position++];
        return true;
    };
    // With 5 records loaded, position 3 and atMost 10, this gives min(10, 5 - 3) = 2.
    source.m_ahead = [cursor](int atMost) { return std::min(atMost, int(cursor->records.size()) - cursor->position); };
    return source;
}

ReportDataSource ReportDataSource::FromRows(const QList<QVariantMap>& rows)
{
    const QList<ReportRecord> records = recordsOf(rows);
    // The rows are converted once, here; every reset hands back the same list of records.
    return FromRecordList([records](const ReportRecord&) { return records; });
}

// Each record is made when the layout reaches its row, not all before the
// first: a long document's first page does not wait for the records of the
// others. The result's rows are shared, not copied.
ReportDataSource ReportDataSource::FromResult(const SqlResult& result)
{
    const auto rows = std::make_shared<const SqlResult>(result);
    const auto position = std::make_shared<int>(0);
    ReportDataSource source;
    // Reset only rewinds; the rows stay the ones the source was built from.
    source.m_reset = [position](const ReportRecord&) { *position = 0; };
    source.m_next = [rows, position](ReportRecord& record) {
        if (*position >= rows->size())
            return false;
        record = ReportRecord::FromSqlRow(rows->rows.at((*position)++));
        return true;
    };
    source.m_ahead = [rows, position](int atMost) { return std::min(atMost, rows->size() - *position); };
    return source;
}

// Pieces read ahead of the layout (to count what follows) wait in a queue,
// each taken whole when the one before is printed.
ReportDataSource ReportDataSource::FromPieces(std::function<std::optional<SqlResult>(int piece)> piece)
{
    // `next` is the number of the piece to ask for next. Once a piece call gives nothing, `ended`
    // stops any further calls until a reset. `rows` and `position` are the piece being read;
    // `queued` holds pieces read ahead but not yet entered.
    struct PieceCursor {
        int next = 0;
        bool ended = false;
        SqlResult rows;
        int position = 0;
        QList<SqlResult> queued;

        // Reads the next piece into the queue; false past the last.
        bool readAhead(const std::function<std::optional<SqlResult>(int)>& piece)
        {
            if (ended)
                return false;
            std::optional<SqlResult> read = piece(next++);
            ended = !read;
            if (read)
                queued.append(std::move(*read));
            return bool(read);
        }
    };
    const auto cursor = std::make_shared<PieceCursor>();
    ReportDataSource source;
    // Replaces the whole cursor, which drops any queued pieces and starts the piece numbering
    // again at 0.
    source.m_reset = [cursor](const ReportRecord&) { *cursor = PieceCursor(); };
    source.m_next = [cursor, piece](ReportRecord& record) {
        // A loop rather than a single step, so a piece with no rows is taken and left at once.
        while (cursor->position >= cursor->rows.size()) {
            if (cursor->queued.isEmpty() && !cursor->readAhead(piece))
                return false;
            cursor->rows = cursor->queued.takeFirst();
            cursor->position = 0;
        }
        record = ReportRecord::FromSqlRow(cursor->rows.rows.at(cursor->position++));
        return true;
    };
    source.m_ahead = [cursor, piece](int atMost) {
        // Counts the rows left in the current piece plus every queued piece, and reads further
        // pieces only while the count is short of atMost. For example, with 2 rows left, nothing
        // queued, atMost 5 and a next piece of 4 rows, the count is 6 and the result is 5.
        int counted = cursor->rows.size() - cursor->position;
        for (const SqlResult& queued : cursor->queued)
            counted += queued.size();
        while (counted < atMost && cursor->readAhead(piece))
            counted += cursor->queued.last().size();
        return std::min(atMost, counted);
    };
    return source;
}

ReportDataSource ReportDataSource::FromDataSet(const SqlDataSet& dataSet)
{
    // Only a pointer to the dataset is kept, and its result is read again at every reset.
    const SqlDataSet* shared = &dataSet;
    return FromRecordList([shared](const ReportRecord&) { return recordsOf(shared->result()); });
}

ReportDataSource ReportDataSource::FromCallback(std::function<bool(ReportRecord& record)> next)
{
    ReportDataSource source;
    source.m_reset = [](const ReportRecord&) {};
    source.m_next = [next](ReportRecord& record) {
        // The record is cleared before each call, so fields the callback leaves unset do not carry
        // over from the record before.
        record.clear();
        return next(record);
    };
    return source;
}

ReportDataSource ReportDataSource::FromCallback(std::function<bool()> next)
{
    // The record is left empty: this callback only answers whether there is one more.
    return FromCallback([next](ReportRecord&) { return next(); });
}

ReportDataSource ReportDataSource::FromMaster(std::function<SqlResult(const ReportRecord& master)> rows)
{
    return FromRecordList([rows](const ReportRecord& master) { return recordsOf(rows(master)); });
}

ReportDataSource ReportDataSource::FromMasterRows(
    std::function<QList<QVariantMap>(const ReportRecord& master)> rows)
{
    return FromRecordList([rows](const ReportRecord& master) { return recordsOf(rows(master)); });
}

void ReportDataSource::reset(const ReportRecord& master) const
{
    if (m_reset)
        m_reset(master);
}

bool ReportDataSource::next(ReportRecord& record) const
{
    // A default source has no `next`, so it answers false at once.
    return m_next && m_next(record);
}

int ReportDataSource::ahead(int atMost) const
{
    if (!m_next)
        return 0;
    // A source without data gives 0. A callback source has no `ahead` closure and gives -1.
    return m_ahead ? m_ahead(atMost) : -1;
}
