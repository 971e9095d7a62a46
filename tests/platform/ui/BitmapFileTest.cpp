#include "platform/ui/BitmapFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The files of the folder that a dialog's filter lets the user pick, filter
// by filter, as the open-picture dialog lists them.
QList<QStringList> offeredFiles(const QString& filter, const QString& folder)
{
    QFileDialog dialog(nullptr, QString(), folder, filter);
    QList<QStringList> offered;
    static const QRegularExpression patterns(QStringLiteral("\\(([^)]*)\\)"));
    for (const QString& entry : dialog.nameFilters()) {
        const QStringList wildcards = patterns.match(entry).captured(1).split(u' ', Qt::SkipEmptyParts);
        offered.append(QDir(folder).entryList(wildcards, QDir::Files | QDir::CaseSensitive, QDir::Name));
    }
    return offered;
}

TEST(BitmapFileTest, ThePictureDialogOffersBitmapsOnly)
{
    QTemporaryDir folder;
    for (const char* name : {"logo.bmp", "LOGO2.BMP", "Logo3.Bmp", "photo.png", "notes.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Anything but a .bmp is refused once chosen.
    EXPECT_EQ(CheckBitmapFile(folder.filePath("photo.png")), BitmapFileProblem::WrongFormat);

    // The dialog used to add "Tous (*)": every file offered, most refused.
    const QList<QStringList> before = offeredFiles(QStringLiteral("Bitmaps (*.bmp *.BMP);;Tous (*)"), folder.path());
    ASSERT_EQ(before.size(), 2);
    EXPECT_TRUE(before[1].contains("photo.png"));

    const QList<QStringList> now = offeredFiles(BitmapFileFilter, folder.path());
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now[0], QStringList({"LOGO2.BMP", "Logo3.Bmp", "logo.bmp"}));
}

} // namespace
