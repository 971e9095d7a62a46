#pragma once

#include "fees/payments/reports/JournalResumeVersements.h"
#include "platform/sql/SqlResult.h"

#include <QList>

#include <memory>
#include <optional>

class ReportDataSource;

// The summary payment journal read a piece at a time in its printed order:
// the classes of one section and one level rank per piece. Its first page
// shows once the first piece is read, without the server first going over
// every payment of the period; each later piece is read as the layout
// reaches it. Each row and each total on the paper come from the same
// pieces, put end to end as one statement would list them.
class JournalResumePieces {
public:
    explicit JournalResumePieces(ResumeCriteria criteria);

    // The rows of the n-th piece, nothing past the last; the pieces
    // themselves are listed again when the first is read.
    std::optional<SqlResult> piece(int n);

    // The pieces as a report's records, read as its layout reaches them.
    static ReportDataSource Source(std::shared_ptr<JournalResumePieces> pieces);

private:
    ResumeCriteria m_criteria;
    QList<ResumePiece> m_pieces;
};
