/*
 * A widget that hands its painting to a stored function, together with its panel index and its own
 * rectangle.
 */
#include "shell/StatusPanel.h"

#include <QPainter>

TStatusPanel::TStatusPanel(int index, Painter painter, QWidget* parent)
    : QWidget(parent), m_index(index), m_painter(std::move(painter))
{
    // Index 2, for example, gives the name "StatusPanel2".
    setObjectName(QStringLiteral("StatusPanel%1").arg(index));
}

void TStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_painter(painter, m_index, rect());
}

#include "moc_StatusPanel.cpp"
