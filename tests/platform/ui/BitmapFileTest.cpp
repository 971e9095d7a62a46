/*
 * Checks the bitmap file loader and the file filter used by the open-picture dialog. One test
 * lists a folder through a real QFileDialog's filters to compare the files offered by
 * BitmapFileFilter with those offered by an older two-entry filter. The other feeds LoadBitmapFile
 * a table of files and compares, for each, the reported problem, the refusal text, the image and
 * the returned bytes.
 */
#include "platform/ui/BitmapFile.h"
#include "support/BitmapBytes.h"
#include "support/HostileFiles.h"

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
    // The dialog is never shown: it only parses the filter string into its name-filter entries.
    QFileDialog dialog(nullptr, QString(), folder, filter);
    QList<QStringList> offered;
    // Captures the wildcard list between the parentheses of an entry such as "Bitmaps (*.bmp
    // *.BMP)".
    static const QRegularExpression patterns(QStringLiteral("\\(([^)]*)\\)"));
    for (const QString& entry : dialog.nameFilters()) {
        const QStringList wildcards = patterns.match(entry).captured(1).split(u' ', Qt::SkipEmptyParts);
        // Case-sensitive matching means "Logo3.Bmp" is listed only if a wildcard covers that exact
        // mix of case. Sorting by name without IgnoreCase puts uppercase names first.
        offered.append(QDir(folder).entryList(wildcards, QDir::Files | QDir::CaseSensitive, QDir::Name));
    }
    return offered;
}

TEST(BitmapFileTest, ThePictureDialogOffersBitmapsOnly)
{
    QTemporaryDir folder;
    // Empty files suffice, since only names are listed. The empty photo.png still gets
    // WrongFormat, so that refusal comes without any PNG content.
    for (const char* name : {"logo.bmp", "LOGO2.BMP", "Logo3.Bmp", "photo.png", "notes.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Anything but a .bmp is refused once chosen.
    EXPECT_EQ(LoadBitmapFile(folder.filePath("photo.png")).problem, BitmapFileProblem::WrongFormat);

    // The dialog used to add "Tous (*)": every file offered, most refused.
    const QList<QStringList> before = offeredFiles(QStringLiteral("Bitmaps (*.bmp *.BMP);;Tous (*)"), folder.path());
    // Two entries: the bitmap one and the catch-all, which alone offers photo.png.
    ASSERT_EQ(before.size(), 2);
    EXPECT_TRUE(before[1].contains("photo.png"));

    const QList<QStringList> now = offeredFiles(BitmapFileFilter, folder.path());
    ASSERT_EQ(now.size(), 1);
    // All three spellings of the extension must be offered by the single entry, while photo.png
    // and notes.txt are not.
    EXPECT_EQ(now[0], QStringList({"LOGO2.BMP", "Logo3.Bmp", "logo.bmp"}));
}

TEST(BitmapFileTest, OnlyAWholeBitmapOfAFileIsTakenAndEachRefusalSaysWhy)
{
    QTemporaryDir folder;
    const QByteArray picture = bmpBytes(100, 75);
    // A link to the zero device and a named pipe are not regular files. Their refusal text comes
    // from notRegularRefusal for each path.
    const QString devZero = folder.filePath("25E00157.bmp");
    ASSERT_TRUE(linkToDevZero(devZero));
    const QString pipe = folder.filePath("tube.bmp");
    ASSERT_TRUE(namedPipe(pipe));
    // Refusal expected when the content is not a bitmap at all.
    const QString notABitmap = QStringLiteral("Le fichier n'est pas une image bitmap valide.");
    const struct {
        const char* name;
        QByteArray bytes; // none: the file is made above
        BitmapFileProblem problem;
        // Size rows: 4096 × 4096 is the largest size accepted, one pixel over in height (60 ×
        // 4097) is refused, and the limit holds per side. A 60000 × 60 image has 3,600,000 pixels,
        // far fewer than 16,777,216, yet is refused for its width. The last row is exactly
        // MaxBitmapFileSize + 1 bytes and gets TooLarge with no refusal text.
        QString refusal;
    } cases[] = {
        {"logo.bmp", picture, BitmapFileProblem::None, {}},
        {"complete.bmp", picture + QByteArray(1000, '\0'), BitmapFileProblem::None, {}},
        {"rle.bmp", runLengthBitmap(300, 200), BitmapFileProblem::None, {}},
        {"texte.bmp", "Ceci est un texte.", BitmapFileProblem::Unreadable, notABitmap},
        {"tronque.bmp", picture.left(2000), BitmapFileProblem::Unreadable,
         "L'image est incomplète : le fichier s'arrête avant la fin de l'image (fichier tronqué ou endommagé)."},
        {"rle-tronque.bmp", runLengthBitmap(300, 200).chopped(100), BitmapFileProblem::Unreadable,
         "L'image est incomplète : le fichier s'arrête avant la fin de l'image (fichier tronqué ou endommagé)."},
        {"immense.bmp", runLengthBitmap(7000, 7000), BitmapFileProblem::Unreadable,
         "L'image fait 7000 × 7000 pixels : elle est trop grande pour être chargée (au plus 4096 × 4096 pixels)."},
        // Fewer pixels than the largest square allowed, far wider than it.
        {"bande.bmp", runLengthBitmap(60000, 60), BitmapFileProblem::Unreadable,
         "L'image fait 60000 × 60 pixels : elle est trop grande pour être chargée (au plus 4096 × 4096 pixels)."},
        {"colonne.bmp", runLengthBitmap(60, 4097), BitmapFileProblem::Unreadable,
         "L'image fait 60 × 4097 pixels : elle est trop grande pour être chargée (au plus 4096 × 4096 pixels)."},
        {"carre.bmp", runLengthBitmap(4096, 4096), BitmapFileProblem::None, {}},
        {"25E00157.bmp", {}, BitmapFileProblem::Unreadable,
         notRegularRefusal(devZero)},
        {"tube.bmp", {}, BitmapFileProblem::Unreadable,
         notRegularRefusal(pipe)},
        {"grand.bmp", picture + QByteArray(MaxBitmapFileSize + 1 - picture.size(), '\0'), BitmapFileProblem::TooLarge, {}},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        // Rows with no bytes use the special files made above, which must not be overwritten.
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(writeFile(path, c.bytes));
        }
        const BitmapFileContent content = LoadBitmapFile(path);
        EXPECT_EQ(content.problem, c.problem) << c.name;
        EXPECT_EQ(content.refusal, c.refusal) << c.name;
        // An image is loaded if and only if there is no problem.
        EXPECT_EQ(content.image.isNull(), c.problem != BitmapFileProblem::None) << c.name;
        // On success the whole file is returned, including the 1000 trailing zero bytes of
        // complete.bmp. Any refusal returns no bytes.
        EXPECT_EQ(content.bytes, c.problem == BitmapFileProblem::None ? c.bytes : QByteArray()) << c.name;
    }
}

} // namespace
