/*
 * Checks how user files are read and how write targets are checked: regular files and links to
 * them are read up to a byte limit, while devices, pipes, folders and absent files are refused. A
 * name held by HeldUserFile keeps pointing at the file that was checked, even after the user's
 * link is swapped. Links, dangling links and pipes are refused as write targets, while an existing
 * regular file or a new name passes. The support helpers writeFile, linkToDevZero and namedPipe
 * build these files inside a QTemporaryDir, and RefusalOf gives the refusal text, empty when the
 * call went through.
 */
#include "platform/files/FileTarget.h"
#include "platform/files/HeldUserFile.h"
#include "platform/files/UserFile.h"
#include "platform/sql/AppError.h"
#include "support/HostileFiles.h"
#include "support/RefusalOf.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(UserFileTest, ARegularFileIsReadToItsLimitAndNoFurther)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("liste.bmp");
    ASSERT_TRUE(writeFile(path, QByteArray(100, 'x')));
    const QString link = folder.filePath("lien.bmp");
    ASSERT_TRUE(QFile::link(path, link));

    QByteArray bytes;
    EXPECT_EQ(UserFile::Read(path, 100, bytes), UserFile::Outcome::Read);
    EXPECT_EQ(bytes.size(), 100);
    EXPECT_EQ(UserFile::Read(link, 100, bytes), UserFile::Outcome::Read); // a link to a file is that file
    bytes.clear();
    // A limit of 99 on a 100-byte file gives TooLarge. The buffer was cleared first, so its
    // emptiness shows that nothing partial was kept.
    EXPECT_EQ(UserFile::Read(path, 99, bytes), UserFile::Outcome::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    const HeldUserFile held(link);
    EXPECT_EQ(held.start(8), QByteArray(8, 'x'));
    EXPECT_EQ(held.size(), 100);
    // What a library opens by the held name is the file checked, even once
    // the user's name points elsewhere.
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(linkToDevZero(link));
    QFile reopened(held.openedName());
    ASSERT_TRUE(reopened.open(QIODevice::ReadOnly));
    EXPECT_EQ(reopened.readAll(), QByteArray(100, 'x'));
}

TEST(UserFileTest, DevicesPipesAndLinksToThemAreRefusedWithoutWaiting)
{
    QTemporaryDir folder;
    const QString zero = folder.filePath("25E00157.bmp");
    const QString pipe = folder.filePath("tube.xlsx");
    ASSERT_TRUE(linkToDevZero(zero));
    ASSERT_TRUE(namedPipe(pipe));
    // Covers a link to a device, a named pipe, the device itself and a folder. The 1 << 30 limit
    // (1073741824 bytes) keeps size from being the reason for the refusal.
    for (const QString& path : {zero, pipe, QStringLiteral("/dev/zero"), folder.path()}) {
        QByteArray bytes;
        EXPECT_EQ(RefusalOf([&] { UserFile::Read(path, 1 << 30, bytes); }),
                  notRegularRefusal(path));
        // Opening a pipe that has no writer for reading would block under POSIX, so a refusal that
        // returns here shows it was turned down without waiting.
        EXPECT_FALSE(RefusalOf([&] { HeldUserFile held(path); }).isEmpty());
        EXPECT_TRUE(bytes.isEmpty());
    }
    // An absent file gets its own exact message, naming the path.
    EXPECT_EQ(RefusalOf([&] { HeldUserFile held(folder.filePath("absent.xls")); }),
              "Impossible de lire le fichier " + folder.filePath("absent.xls") + " : il n'existe pas.");
}

TEST(UserFileTest, NothingIsWrittenThroughALinkOrIntoAPipe)
{
    QTemporaryDir folder;
    const QString other = folder.filePath("autre.xlsx");
    ASSERT_TRUE(writeFile(other, "garde"));
    const QString link = folder.filePath("6E-A.xlsx");
    ASSERT_TRUE(QFile::link(other, link));
    const QString dangling = folder.filePath("6E-B.xlsx");
    ASSERT_TRUE(QFile::link(folder.filePath("nulle-part"), dangling));
    const QString pipe = folder.filePath("6E-C.xlsx");
    ASSERT_TRUE(namedPipe(pipe));

    // A link to an existing regular file is refused with an exact message, even though its target
    // would be writable.
    EXPECT_EQ(RefusalOf([&] { FileTarget::CheckWritable(link); }),
              "Le fichier " + link + " est un lien symbolique : rien n'est écrit à travers lui.");
    EXPECT_FALSE(RefusalOf([&] { FileTarget::CheckWritable(dangling); }).isEmpty());
    EXPECT_FALSE(RefusalOf([&] { FileTarget::CheckWritable(pipe); }).isEmpty());
    EXPECT_TRUE(RefusalOf([&] { FileTarget::CheckWritable(other); }).isEmpty());
    // A name that does not exist yet passes, so new files can still be created.
    EXPECT_TRUE(RefusalOf([&] { FileTarget::CheckWritable(folder.filePath("nouveau.xlsx")); }).isEmpty());
}

} // namespace
