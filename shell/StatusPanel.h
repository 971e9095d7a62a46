#pragma once

#include <QWidget>

#include <functional>

// One owner-drawn panel of the main window's status bar: its painting is
// handed to the function it is given (the main window's PaintStatusBar).
class TStatusPanel : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, int panel, const QRect&)>;

    TStatusPanel(int index, Painter painter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    Painter m_painter;
};
