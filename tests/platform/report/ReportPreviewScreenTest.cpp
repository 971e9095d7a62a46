// The preview on screens of several sizes: whatever screen it opens on, the
// whole window, every button of its tool bar whole and the page lie within
// that screen, and it still opens maximised.
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "support/ChildTestEnvironment.h"
#include "support/ShownPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr char screensVariable[] = "ORVANE_TEST_PREVIEW_SCREENS";

struct ScreenSize {
    const char* name;
    int width;
    int height;
};

// The first is the primary screen, where a preview without an opener goes.
// A school's old monitor, a laptop, an older narrow one and a large one.
constexpr ScreenSize screenSizes[] = {
    {"Ecran1024", 1024, 768}, {"Ecran1366", 1366, 768}, {"Ecran800", 800, 600}, {"Ecran2560", 2560, 1440}};

// The screens side by side, as the offscreen platform reads them at start.
QByteArray screensConfiguration()
{
    QJsonArray screens;
    int left = 0;
    for (const ScreenSize& size : screenSizes) {
        screens.append(QJsonObject{{"name", size.name}, {"x", left}, {"y", 0}, {"width", size.width},
                                   {"height", size.height}, {"logicalDpi", 96}});
        left += size.width;
    }
    return QJsonDocument(QJsonObject{{"screens", screens}}).toJson();
}

// A wide document: a landscape list of a few pages.
std::unique_ptr<Report> landscapeList()
{
    auto report = std::make_unique<Report>();
    report->setCaption("Bilan détaillé des versements");
    report->page().orientation = ReportOrientation::Landscape;
    QList<QVariantMap> rows;
    for (int i = 1; i <= 80; ++i)
        rows.append({{"nom", QStringLiteral("ELEVE %1").arg(i)}});
    report->addDetail(6, ReportDataSource::FromRows(rows)).addField({0, 0, 270, 6}, "nom");
    return report;
}

std::string text(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// Whole and inside the window, overlapping none of the others.
void expectWholeInside(const ReportPreview& window, const QList<QWidget*>& widgets)
{
    QList<QRect> taken;
    for (const QWidget* widget : widgets) {
        SCOPED_TRACE(widget->objectName().toStdString());
        const QRect shown(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(widget->isVisible());
        EXPECT_TRUE(window.rect().contains(shown)) << text(shown) << " in " << text(window.rect());
        // Narrower than it asks, a button cuts its caption.
        EXPECT_GE(widget->width(), widget->sizeHint().width());
        EXPECT_GE(widget->height(), widget->sizeHint().height());
        for (const QRect& other : std::as_const(taken))
            EXPECT_FALSE(shown.intersects(other)) << text(shown) << " over " << text(other);
        taken.append(shown);
    }
}

// What the user sees of the window on that screen, once it has laid out
// what changed (as it does before painting).
void expectFits(const ReportPreview& window, const QScreen& screen)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect area = screen.availableGeometry();
    EXPECT_EQ(window.screen(), &screen);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(area.contains(window.frameGeometry())) << text(window.frameGeometry()) << " on " << text(area);
    EXPECT_LE(window.minimumWidth(), area.width());
    EXPECT_LE(window.minimumHeight(), area.height());

    QList<QWidget*> tools;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        tools.append(button);
    tools.append(window.findChild<QLabel*>("LabelPage"));
    ASSERT_EQ(tools.size(), 12);
    expectWholeInside(window, tools);

    // The page keeps most of the screen's height.
    const auto* pages = window.findChild<QScrollArea*>("PageScrollArea");
    const QRect pageArea(pages->mapTo(&window, QPoint(0, 0)), pages->size());
    EXPECT_TRUE(window.rect().contains(pageArea)) << text(pageArea);
    EXPECT_GT(pageArea.height(), area.height() * 3 / 4);
}

// Looks at the window while its pages are laid out (its page label at its
// longest), then closes it as a user does when `close`.
void lookWhilePreparing(QScreen& screen, bool close, bool& looked)
{
    QTimer::singleShot(0, [&screen, close, &looked] {
        ReportPreview* preview = ShownPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isPreparing());
        expectFits(*preview, screen);
        looked = true;
        if (close)
            QTest::keyClick(preview, Qt::Key_Escape);
    });
}

// Runs in a child started with the screens of the table (see below).
TEST(ReportPreviewScreenTest, OnEveryScreenInThisProcess)
{
    if (qEnvironmentVariableIsEmpty(screensVariable))
        GTEST_SKIP() << "runs inside the screen test's own process, on its screens";
    ASSERT_EQ(QGuiApplication::screens().size(), qsizetype(std::size(screenSizes)));
    auto report = landscapeList();
    for (QScreen* screen : QGuiApplication::screens()) {
        for (const bool withOpener : {true, false}) {
            if (!withOpener && screen != QGuiApplication::primaryScreen())
                continue;
            SCOPED_TRACE(screen->name().toStdString() + (withOpener ? " opened from a window on it" : " alone"));
            QWidget opener;
            opener.setScreen(screen);
            opener.setGeometry(screen->availableGeometry().adjusted(40, 40, -200, -200));
            opener.show();
            QWidget* from = withOpener ? &opener : nullptr;

            bool looked = false;
            lookWhilePreparing(*screen, false, looked);
            const QPointer<ReportPreview> window = report->showPreview(from);
            ASSERT_TRUE(window);
            EXPECT_TRUE(looked);
            expectFits(*window, *screen);
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            SCOPED_TRACE("modal");
            looked = false;
            lookWhilePreparing(*screen, true, looked);
            report->preview(from);
            EXPECT_TRUE(looked);
        }
    }
}

// The offscreen platform takes its screens when the program starts: the
// cases above run in a child of this program started with the table's.
TEST(ReportPreviewScreenTest, APreviewFitsTheScreenItOpensOn)
{
    if (!qEnvironmentVariableIsEmpty(screensVariable))
        GTEST_SKIP() << "this is the child";
    QTemporaryDir folder;
    QFile configuration(folder.filePath("ecrans.json"));
    ASSERT_TRUE(configuration.open(QIODevice::WriteOnly));
    configuration.write(screensConfiguration());
    configuration.close();

    QProcessEnvironment environment = ChildTestEnvironment();
    environment.insert(QString::fromLatin1(screensVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + configuration.fileName());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ReportPreviewScreenTest.OnEveryScreenInThisProcess")});
    const bool ended = child.waitForFinished(120000);
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_TRUE(ended);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
