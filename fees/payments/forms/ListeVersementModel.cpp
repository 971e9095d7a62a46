/*
 * Turns the rows read for the payments list into what its grid shows. cellText formats one cell
 * from its row's fields. data answers the display, alignment and colour roles from it, and
 * headerData gives the titles from the Columns table. The enum below indexes that same table, so
 * the two must keep one order. Rows come from the base model's rows(), which holds only the pieces
 * read so far, so data first checks the row against their count.
 */
#include "fees/payments/forms/ListeVersementModel.h"

#include "forms/FeeSetupTexts.h"
#include "platform/ui/RecordGrid.h"

#include <QBrush>
#include <QDate>
#include <QTime>

#include <iterator>

namespace {

// Positions in Columns; cellText and data switch on these values, and any column not named here
// falls back on Columns[column].field, so adding or reordering an entry means changing both
// together.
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

int ListeVersementModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(std::size(Columns));
}

QString ListeVersementModel::cellText(int row, int column) const
{
    switch (column) {
    case DateColumn:
        return rows().value(row, QStringLiteral("date")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case HeureColumn:
        return rows().value(row, QStringLiteral("heure")).toTime().toString(QStringLiteral("HH:mm"));
    case NumeroColumn:
        return rows().text(row, QStringLiteral("NUMERO"));
    case MontantColumn:
        // The amount goes through CentsOf first, so FeeAmountText writes it exactly as the other
        // screens do.
        return FeeAmountText(CentsOf(rows().value(row, QStringLiteral("montant_du_versement"))));
    default:
        // Matricule, name, state, bank and bank receipt show the text of their own sort field as
        // it stands.
        return rows().text(row, QString::fromLatin1(Columns[column].field));
    }
}

QVariant ListeVersementModel::data(const QModelIndex& index, int role) const
{
    // A row past those read so far gives no data rather than reading beyond the current piece.
    if (!index.isValid() || index.row() >= rows().size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return index.column() == MontantColumn ? QVariant(int(Qt::AlignRight | Qt::AlignBottom)) : QVariant();
    case Qt::ForegroundRole:
        // A cancelled receipt (state "A") is red in every column; any other state, an empty one
        // included, is black.
        return rows().text(index.row(), QStringLiteral("etat")) == QLatin1String("A") ? QBrush(Qt::red)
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

#include "moc_ListeVersementModel.cpp"
