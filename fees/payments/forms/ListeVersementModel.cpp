#include "fees/payments/forms/ListeVersementModel.h"

#include "forms/FeeSetupTexts.h"
#include "platform/sql/AppError.h"
#include "platform/ui/RecordGrid.h"

#include <QBrush>
#include <QDate>
#include <QTime>

#include <algorithm>
#include <iterator>

namespace {

enum { DateColumn, HeureColumn, NumeroColumn, MatColumn, NompColumn, MontantColumn, EtatColumn, BanqueColumn,
       QuitancierColumn };

} // namespace

const GridColumn ListeVersementModel::Columns[9] = {
    {"date", "Date", 80},
    {"heure", "Heure", 50},
    {"numero", "N° Reçu", 80},
    {"mat", "Matricule", 90},
    {"nomp", "Nom(s) et Prénom(s)", 230},
    {"", "Mtant du Versement", 150},
    {"etat", "Etat", 40},
    {"nom_banque", "Banque", 120},
    {"numero_quitancier", "Recu Banque", 100},
};

namespace {

// Past this many rows a piece grows no more.
constexpr int LargestPiece = 10000;

void appendRows(SqlResult& rows, const SqlResult& piece)
{
    const int columns = piece.rows.columnCount();
    for (int row = 0; row < piece.size(); ++row) {
        for (int column = 0; column < columns; ++column)
            rows.rows.append(piece.value(row, column));
        rows.rows.endRow();
    }
}

} // namespace

void ListeVersementModel::open(NextPiece next, int firstPiece)
{
    ListeVersements::Morceau piece = next(SqlResult(), firstPiece);
    setRows(std::move(piece.lignes));
    if (piece.suite) {
        m_next = std::move(next);
        m_firstPiece = firstPiece;
    }
}

void ListeVersementModel::setRows(SqlResult rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_next = {};
    endResetModel();
}

bool ListeVersementModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && bool(m_next);
}

void ListeVersementModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int count = std::clamp(int(m_rows.size()), m_firstPiece, LargestPiece);
    ListeVersements::Morceau piece;
    try {
        piece = m_next(m_rows, count);
    } catch (const AppError& error) {
        m_next = {};
        Q_EMIT readFailed(error.message());
        return;
    }
    if (!piece.suite)
        m_next = {};
    if (piece.lignes.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + piece.lignes.size() - 1);
    appendRows(m_rows, piece.lignes);
    endInsertRows();
}

int ListeVersementModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ListeVersementModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::size(Columns));
}

QString ListeVersementModel::cellText(int row, int column) const
{
    switch (column) {
    case DateColumn:
        return m_rows.value(row, QStringLiteral("date")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case HeureColumn:
        return m_rows.value(row, QStringLiteral("heure")).toTime().toString(QStringLiteral("HH:mm"));
    case NumeroColumn:
        return m_rows.text(row, QStringLiteral("NUMERO"));
    case MontantColumn:
        return FeeAmountText(CentsOf(m_rows.value(row, QStringLiteral("montant_du_versement"))));
    default:
        return m_rows.text(row, QString::fromLatin1(Columns[column].field));
    }
}

QVariant ListeVersementModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() == MontantColumn ? QVariant(int(Qt::AlignRight | Qt::AlignBottom)) : QVariant();
    case Qt::ForegroundRole:
        return m_rows.text(index.row(), QStringLiteral("etat")) == QLatin1String("A") ? QBrush(Qt::red)
                                                                                      : QBrush(Qt::black);
    default:
        return {};
    }
}

QVariant ListeVersementModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < int(std::size(Columns)))
        return QString::fromUtf8(Columns[section].title);
    return QAbstractTableModel::headerData(section, orientation, role);
}
