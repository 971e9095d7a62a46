#include "platform/ui/WindowCentring.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QRect freeArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A dialog whose layout gives it its size only when it is shown, as the
// forms built in code are.
class LaidOutDialog : public QDialog {
public:
    explicit LaidOutDialog(QSize content)
    {
        auto* inside = new QWidget(this);
        inside->setMinimumSize(content);
        (new QVBoxLayout(this))->addWidget(inside);
    }
};

void expectCentred(const QWidget& window)
{
    const QRect area = freeArea();
    EXPECT_LE(std::abs(window.geometry().center().x() - area.center().x()), 1) << window.x();
    EXPECT_LE(std::abs(window.geometry().center().y() - area.center().y()), 1) << window.y();
}

TEST(WindowCentringTest, AWindowAskedBeforeItHasItsSizeIsCentredWithTheSizeItAppearsWith)
{
    LaidOutDialog dialog(QSize(300, 200));
    CentreWindowWhenSized(&dialog);
    CentreWindowWhenSized(&dialog); // asked twice: placed once, the same
    dialog.show();
    EXPECT_GE(dialog.width(), 300);
    expectCentred(dialog);

    // Shown and grown: asked again, it is centred with its new size.
    dialog.resize(dialog.width() + 120, dialog.height() + 60);
    CentreWindowWhenSized(&dialog);
    expectCentred(dialog);

    // Hidden and shown again without asking: left where it was put.
    dialog.hide();
    dialog.move(freeArea().topLeft() + QPoint(5, 5));
    dialog.show();
    EXPECT_EQ(dialog.pos(), freeArea().topLeft() + QPoint(5, 5));
}

TEST(WindowCentringTest, AWindowLargerThanTheScreenIsBroughtWithinIt)
{
    const QRect area = freeArea();
    struct Case {
        const char* what;
        QSize content;
        QSize minimum;
    };
    const Case cases[] = {
        {"taller", QSize(200, area.height() + 150), QSize(100, 100)},
        {"wider", QSize(area.width() + 150, 200), QSize(100, 100)},
        {"both", QSize(area.width() + 40, area.height() + 40), QSize(100, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        dialog.setMinimumSize(c.minimum);
        dialog.resize(c.content);
        CentreWindowWhenSized(&dialog);
        dialog.show();
        EXPECT_TRUE(area.contains(dialog.geometry())) << dialog.geometry().x() << "," << dialog.geometry().y() << " "
                                                      << dialog.width() << "x" << dialog.height();
    }

    // A minimum size beyond the screen: its upper left corner stays in reach.
    QDialog stubborn;
    stubborn.setMinimumSize(area.width() + 50, area.height() + 50);
    CentreWindowWhenSized(&stubborn);
    stubborn.show();
    EXPECT_EQ(stubborn.pos(), area.topLeft());
}

} // namespace
