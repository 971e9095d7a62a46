/*
 * Presents a one-column check list over rows read piecewise, with text and tick computed for each
 * drawn row. Ticks come either from the shownTick function, which makes every change a no-op, or
 * from TickedKeys keyed by the key column. The keyed ticks change through setTicked, setAllTicked
 * or a view's setData, each emitting dataChanged for the check role and then ticksChanged.
 */
#include "platform/ui/PiecewiseCheckModel.h"

PiecewiseCheckModel::PiecewiseCheckModel(QString keyColumn, RowText text, QObject* parent)
    : PiecewiseTableModel(parent), m_keyColumn(std::move(keyColumn)), m_text(std::move(text))
{
}

QString PiecewiseCheckModel::key(int row) const
{
    return rows().text(row, m_keyColumn);
}

void PiecewiseCheckModel::setTicked(int row, bool ticked)
{
    // Ignored for shown ticks and for rows outside those read, so no key is stored for a missing
    // row.
    if (m_shownTick || row < 0 || row >= rows().size())
        return;
    m_ticks.set(key(row), ticked);
    const QModelIndex changed = index(row, 0);
    Q_EMIT dataChanged(changed, changed, {Qt::CheckStateRole});
    Q_EMIT ticksChanged();
}

void PiecewiseCheckModel::setAllTicked(bool ticked)
{
    if (m_shownTick)
        return;
    m_ticks.setAll(ticked);
    // Only rows the model reports are repainted; an empty list still signals ticksChanged.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
    Q_EMIT ticksChanged();
}

int PiecewiseCheckModel::columnCount(const QModelIndex& parent) const
{
    // Children have no columns, which keeps the list flat.
    return parent.isValid() ? 0 : 1;
}

QVariant PiecewiseCheckModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows().size() || index.column() != 0)
        return {};
    if (role == Qt::DisplayRole)
        return m_text(rows(), index.row());
    if (role != Qt::CheckStateRole)
        return {};
    const bool ticked = m_shownTick ? m_shownTick(rows(), index.row()) : m_ticks.isTicked(key(index.row()));
    return ticked ? Qt::Checked : Qt::Unchecked;
}

bool PiecewiseCheckModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || m_shownTick || !index.isValid() || index.row() >= rows().size())
        return false;
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags PiecewiseCheckModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Shown ticks stay checkable in look only: the model refuses a change.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

#include "moc_PiecewiseCheckModel.cpp"
