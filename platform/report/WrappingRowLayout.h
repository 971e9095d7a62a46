#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right at their preferred sizes and starts a new
// row where the next one would not fit, so that a window holding it can be
// as narrow as its widest item while every item stays whole (a tool bar on a
// small screen takes two rows rather than cutting its buttons). The last
// item keeps to the right edge of its row, where a window's closing buttons
// are looked for.
class WrappingRowLayout : public QLayout {
public:
    explicit WrappingRowLayout(QWidget* parent = nullptr);
    ~WrappingRowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The spacing between items and between rows; none when unset.
    int gap() const;
    // Places the items inside rect when `place`; gives the height they take.
    int arrange(const QRect& rect, bool place) const;
    void placeRow(const QList<QLayoutItem*>& row, const QRect& area, int top, int height, bool last) const;

    QList<QLayoutItem*> m_items;
};
