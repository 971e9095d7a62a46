/*
 * Lays items out as a flow: arrange walks the visible items in order, fills rows left to right and
 * starts a new row when the next item would pass the area's width. heightForWidth only measures,
 * and setGeometry also places each row through placeRow. The layout owns its items and deletes
 * them when destroyed; takeAt hands one back to the caller.
 */
#include "platform/report/WrappingRowLayout.h"

#include <QWidget>

WrappingRowLayout::WrappingRowLayout(QWidget* parent) : QLayout(parent) {}

WrappingRowLayout::~WrappingRowLayout()
{
    qDeleteAll(m_items);
}

void WrappingRowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int WrappingRowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* WrappingRowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* WrappingRowLayout::takeAt(int index)
{
    // An index out of range gives null rather than failing.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations WrappingRowLayout::expandingDirections() const
{
    return {};
}

bool WrappingRowLayout::hasHeightForWidth() const
{
    return true;
}

int WrappingRowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// As narrow as the widest item: each item keeps its preferred size, on a row
// of its own if need be.
QSize WrappingRowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    }
    const QMargins margins = contentsMargins();
    return size.grownBy(margins);
}

// Everything on one row.
QSize WrappingRowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? gap() : 0) + item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    return QSize(width, height).grownBy(contentsMargins());
}

int WrappingRowLayout::gap() const
{
    return qMax(0, spacing());
}

void WrappingRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRowLayout::arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem*> visible;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            visible.append(item);
    }
    int top = area.top();
    int rowWidth = 0;
    int rowHeight = 0;
    QList<QLayoutItem*> row;
    for (QLayoutItem* item : std::as_const(visible)) {
        const QSize hint = item->sizeHint();
        // A row breaks only once it holds an item, so an item wider than the area sits alone on
        // its row. With an area 100 wide, a gap of 6 and items 60 and 50 wide, 60 + 6 + 50 = 116 >
        // 100, so the second item starts a new row.
        if (!row.isEmpty() && rowWidth + gap() + hint.width() > area.width()) {
            if (place)
                placeRow(row, area, top, rowHeight, false);
            top += rowHeight + gap();
            row.clear();
            rowWidth = 0;
            rowHeight = 0;
        }
        rowWidth += (row.isEmpty() ? 0 : gap()) + hint.width();
        rowHeight = qMax(rowHeight, hint.height());
        row.append(item);
    }
    // Only the final row is placed with last set, so only the layout's last item is pushed to the
    // right edge.
    if (place && !row.isEmpty())
        placeRow(row, area, top, rowHeight, true);
    const QMargins margins = contentsMargins();
    // Gives the rows' extent plus the top and bottom margins; with no visible item it is the
    // margins alone.
    return top + rowHeight - area.top() + margins.top() + margins.bottom();
}

// Each item at its preferred size, centred in the row's height; the layout's
// last item against the right edge.
void WrappingRowLayout::placeRow(const QList<QLayoutItem*>& row, const QRect& area, int top, int height,
                                 bool last) const
{
    int left = area.left();
    for (QLayoutItem* item : row) {
        const QSize hint = item->sizeHint();
        // qMax stops a last item on a full row from sliding left over its neighbours.
        if (last && item == row.last())
            left = qMax(left, area.right() + 1 - hint.width());
        // The item is centred in the row's height: an item 20 high in a row 30 high goes 5 below
        // the row's top.
        item->setGeometry(QRect(QPoint(left, top + (height - hint.height()) / 2), hint));
        left += hint.width() + gap();
    }
}
