#pragma once

#include "students/lists/ListeDesEleves.h"
#include "platform/sql/SqlResult.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

class ReportDataSource;

// A printed student list read a piece at a time in its order (name, first
// name, matricule), each piece the students after the last one read, so that
// its first page is laid out as soon as the first piece is read instead of
// after the whole school. Each piece is four times as long as the one
// before, up to a bound: a school of 30,000 takes a handful of statements.
// Put end to end the pieces are the rows Lire reads at once.
class ListeDesElevesPieces {
public:
    // The statement is made here, once: the previous year is looked up now
    // for the new students (AppError when its database is missing).
    explicit ListeDesElevesPieces(const ListeDesEleves::Critere& critere, int firstPieceRows = 250);

    // The rows of the n-th piece (0 starts again from the first), nothing
    // past the last; pieces are read in order.
    std::optional<SqlResult> piece(int n);

    // Whether the list holds nobody. The first piece read for it is kept for
    // the layout that follows, which does not read it again.
    bool isEmpty();

    // The pieces as a report's records, read as its layout reaches them.
    static ReportDataSource Source(std::shared_ptr<ListeDesElevesPieces> pieces);

private:
    SqlResult read(const SqlResult& after, int rows) const;

    QString m_selection;
    QVariantList m_values;
    int m_firstPieceRows;
    std::optional<SqlResult> m_firstKept;
    SqlResult m_last;  // the piece read last, whose last row the next follows
    int m_pieceRows = 0;
    bool m_ended = false;
};
