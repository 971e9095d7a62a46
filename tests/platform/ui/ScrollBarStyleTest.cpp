#include "platform/ui/ScrollBarStyle.h"

#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// How dark the middle of the bar is at a height (0 top, 1 bottom).
int darkness(const QImage& bar, double at)
{
    return 255 - qGray(bar.pixel(bar.width() / 2, int(at * (bar.height() - 1))));
}

// Staff read the darker part of a scroll bar as its thumb: it must sit at the
// top while the list shows its top and come down as they scroll down.
TEST(ScrollBarStyleTest, TheThumbIsTheDarkPartAndFollowsTheList)
{
    ScrollBarStyle style;
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    bar.setRange(0, 100);
    bar.setPageStep(25);
    bar.resize(16, 300);
    struct Case {
        int value;
        double thumb, track;  // heights inside each
    };
    for (const Case& c : {Case{0, 0.15, 0.85}, Case{100, 0.85, 0.15}}) {
        SCOPED_TRACE(c.value);
        bar.setValue(c.value);
        const QImage shown = bar.grab().toImage();
        EXPECT_GT(darkness(shown, c.thumb), darkness(shown, c.track) + 20);
    }
    // With nothing to scroll there is no thumb.
    bar.setRange(0, 0);
    const QImage empty = bar.grab().toImage();
    EXPECT_EQ(darkness(empty, 0.15), darkness(empty, 0.85));
}

} // namespace
