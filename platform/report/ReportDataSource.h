#pragma once

#include "platform/report/ReportRecord.h"
#include "platform/sql/SqlResult.h"

#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class SqlDataSet;

// Where a detail or sub-detail band takes its records from. Every preparation
// of the report starts the source again from its first record.
class ReportDataSource {
public:
    // No source: the band prints once, as on a report without a dataset.
    ReportDataSource() = default;

    static ReportDataSource FromRows(const QList<QVariantMap>& rows);
    static ReportDataSource FromResult(const SqlResult& result);
    // A shared dataset, read as it stands each time the report is prepared.
    static ReportDataSource FromDataSet(const SqlDataSet& dataSet);
    // Records read a piece at a time as the layout reaches them: piece(n)
    // gives the rows of the n-th piece (0 at each start, then in order), none
    // past the last; a piece may hold no row.
    static ReportDataSource FromPieces(std::function<std::optional<SqlResult>(int piece)> piece);
    // Records produced on demand: the callback answers whether there is one
    // more and may fill it (or set labels of the band itself). Layouts that
    // count their records reset their counter in the report's before-print hook.
    static ReportDataSource FromCallback(std::function<bool(ReportRecord& record)> next);
    static ReportDataSource FromCallback(std::function<bool()> next);
    // A sub-detail's records for each master record (a query per master row).
    static ReportDataSource FromMaster(std::function<SqlResult(const ReportRecord& master)> rows);
    static ReportDataSource FromMasterRows(std::function<QList<QVariantMap>(const ReportRecord& master)> rows);

    bool isSet() const { return bool(m_next); }

    // Starts again from the first record (of this master record).
    void reset(const ReportRecord& master = {}) const;
    // Moves to the next record; false when there is none.
    bool next(ReportRecord& record) const;
    // How many records follow the one last read, counted no further than
    // `atMost`: a layout that must know whether the rest fits on its page
    // learns it without the whole source read first (pieces are read ahead
    // only as far as the count needs). -1 for records made by a callback,
    // which cannot be counted without being consumed.
    int ahead(int atMost) const;

private:
    static ReportDataSource FromRecordList(std::function<QList<ReportRecord>(const ReportRecord&)> load);

    std::function<void(const ReportRecord&)> m_reset;
    std::function<bool(ReportRecord&)> m_next;
    std::function<int(int)> m_ahead;
};
