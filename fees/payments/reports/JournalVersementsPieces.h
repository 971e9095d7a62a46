#pragma once

#include "fees/accounts/MoneyCents.h"
#include "fees/payments/reports/JournalVersements.h"
#include "platform/sql/SqlResult.h"

#include <memory>
#include <optional>

class ReportDataSource;

// The payment journal read piece by piece in its printed order, so that its
// first page shows without the server sorting a whole year of receipts first.
// A piece holds the rows of one range of the journal's first sort key (the
// students' names, or the receipt numbers), its end read from that key's own
// index; each range spans twice as many keys as the one before, up to a
// bound, so that a long journal takes few statements. The pieces put end to
// end are the rows of the whole period in the order of one read.
class JournalVersementsPieces {
public:
    explicit JournalVersementsPieces(JournalCriteria criteria, int firstPieceKeys = 200);

    // The rows of the n-th piece (0 starts again from the first), nothing
    // past the last; pieces are read in order.
    std::optional<SqlResult> piece(int n);

    // Whether the period lists no row at all.
    bool isEmpty();

    // The sum of the amounts of the pieces read since the first: once the
    // last is read, the total of the listed column.
    Cents total() const { return m_total; }

    // The pieces as a report's records, read as its layout reaches them.
    static ReportDataSource Source(std::shared_ptr<JournalVersementsPieces> pieces);

private:
    std::optional<QString> keyBound(int keys) const;

    JournalCriteria m_criteria;
    int m_firstPieceKeys;
    JournalKeyRange m_range;
    bool m_read = false;
    Cents m_total = 0;
};
