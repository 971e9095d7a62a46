/*
 * Checks, for each of six ways the program writes a file into a chosen folder, that writing never
 * alters another file reached through a hard or symbolic link at the target name, and that nothing
 * is written through such a link. The fixture saves a small JPEG in one temporary folder for the
 * image converter and names, in a second folder, the file that must keep its content. writers()
 * pairs each writer with the name it produces and a lambda that writes into a given folder. The
 * tests plant links before the write, or through the StagedFiles publishing hook, and TearDown
 * always clears that hook.
 */
#include "platform/files/StagedFiles.h"
#include "platform/report/ReportRenderer.h"
#include "platform/workbook/WorkbookWriter.h"
#include "shell/tools/JpegFolderConverter.h"
#include "shell/tools/PhotoServiceData.h"
#include "students/bulk/ExportEleve.h"
#include "support/DatabaseTest.h"
#include "support/HostileFiles.h"
#include "support/RefusalOf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <functional>

namespace {

// One way the program writes a file into a folder the user chose: it writes
// the file `name` into the folder it is given.
struct FileWriter {
    // Streamed after every failed expectation, so the report names the writer that failed.
    const char* what;
    // The exact name the writer produces in the folder; the tests link or lock this name before
    // writing.
    QString name;
    // Takes only the folder; each lambda builds the full path of its file itself.
    std::function<void(const QString& folder)> write;
};

// One empty A4 page (210 by 297 mm) with no bands or items, used by both PDF writers.
ReportDocument onePage()
{
    ReportDocument document;
    document.caption = QStringLiteral("Etat");
    document.pages.append(ReportPage{.sizeMm = QSizeF(210, 297), .bands = {}, .items = {}});
    return document;
}

// An unopenable or missing file reads as an empty array, which fails the non-empty check of
// expectOtherKept.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileWritersWalkTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A 40 by 30 blue JPEG gives ConvertJpegFolder a source, so the image writer has a
        // photo.bmp to produce.
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        ASSERT_TRUE(photo.save(QDir(pictures.path()).filePath("photo.jpg"), "JPEG"));
        // The linked file sits in a separate temporary folder, so it is never itself a target and
        // never shows in the listing of a written folder.
        other = elsewhere.filePath("autre");
    }

    void TearDown() override
    {
        // Cleared here too, so a case that fails while the hook is set does not leave it set for
        // later tests.
        StagedFiles::SetBeforePublishing({});
        DatabaseTest::TearDown();
    }

    // Every writer of the program; each writes through StagedFiles.
    QList<FileWriter> writers() const
    {
        return {
            {"classeur", "classeur.xlsx",
             [](const QString& folder) {
                 WorkbookWriter workbook;
                 workbook.addSheet("Liste").setValue(1, 1, "contenu");
                 workbook.save(QDir(folder).filePath("classeur.xlsx"));
             }},
            {"liste de sauvegarde", "6A.xlsx",
             [](const QString& folder) { ExportEleve::Exporter(folder, {"6A"}, {}, true); }},
            {"listes du service photo", "classes.json",
             [](const QString& folder) { PhotoServiceData().WriteFiles(folder); }},
            {"image convertie", "photo.bmp",
             [this](const QString& folder) { ConvertJpegFolder(pictures.path(), folder); }},
            {"PDF", "etat.pdf",
             [](const QString& folder) { ReportRenderer::WritePdf(onePage(), QDir(folder).filePath("etat.pdf")); }},
            {"impression dans un fichier", "imprime.pdf",
             [](const QString& folder) {
                 QPrinter printer;
                 printer.setOutputFormat(QPrinter::PdfFormat);
                 printer.setOutputFileName(QDir(folder).filePath("imprime.pdf"));
                 ReportRenderer::PrintDocument(onePage(), printer);
             }},
        };
    }

    // The other file, as it must stay whatever was written at a name linked to it.
    void expectOtherKept(const FileWriter& writer, const QString& target)
    {
        // The linked file must still hold exactly what the test put in it before the write.
        EXPECT_EQ(contentOf(other), "garde") << writer.what;
        EXPECT_FALSE(QFileInfo(target).isSymLink()) << writer.what;
        EXPECT_TRUE(QFileInfo(target).isFile()) << writer.what;
        // The name must now hold the writer's own non-empty content, not the linked file's, so the
        // link was replaced rather than left in place.
        EXPECT_NE(contentOf(target), "garde") << writer.what;
        EXPECT_FALSE(contentOf(target).isEmpty()) << writer.what;
    }

    // Source folder of the JPEG read by the image writer.
    QTemporaryDir pictures;
    // Holds the file that every link in the tests points to.
    QTemporaryDir elsewhere;
    // Path of that file, set in SetUp.
    QString other;
};

// Written in place, an export at a name that was a hard link of another file
// replaced that file's content, and a link put at the name while the file was
// written was written through.
TEST_F(FileWritersWalkTest, NoWriterWritesThroughALinkMadeBeforeOrDuringTheWrite)
{
    // Each writer gets fresh temporary folders, so no case sees files left by another.
    for (const FileWriter& writer : writers()) {
        QTemporaryDir folder;
        const QString target = QDir(folder.path()).filePath(writer.name);
        // Rewritten for every writer, so a writer that changed it in an earlier pass cannot hide a
        // change made by the next.
        ASSERT_TRUE(writeFile(other, "garde"));
        // A hard link makes the target and the other file one file under two names, so writing in
        // place at the target would change the other file; link returns 0 on success.
        ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(target).constData()), 0);
        // The writer is expected to raise no refusal here: a hard link at the name is replaced,
        // not refused.
        EXPECT_EQ(RefusalOf([&] { writer.write(folder.path()); }), QString()) << writer.what;
        expectOtherKept(writer, target);

        // Another program turns the name into a link once the file is written.
        QTemporaryDir later;
        const QString laterTarget = QDir(later.path()).filePath(writer.name);
        QStringList published;
        // The hook receives each path just before it is published; at the target it plants a
        // symbolic link to the other file, acting for another program between the staged write and
        // its publication.
        StagedFiles::SetBeforePublishing([&](const QString& path) {
            published.append(path);
            if (path == laterTarget) {
                // QFile::link fails when the name already exists, so this also shows the final
                // file was not yet at the name.
                EXPECT_TRUE(QFile::link(other, laterTarget));
            }
        });
        // Even with the link planted at the last moment, the write must end without a refusal.
        EXPECT_EQ(RefusalOf([&] { writer.write(later.path()); }), QString()) << writer.what;
        StagedFiles::SetBeforePublishing({});
        // A writer that never passes its file through the hook writes outside StagedFiles, and
        // this fails.
        EXPECT_TRUE(published.contains(laterTarget)) << writer.what << " writes without the shared door";
        expectOtherKept(writer, laterTarget);
        // Nothing but the files written is left in the folder.
        for (const QString& name : QDir(later.path()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.startsWith(u'.')) << writer.what << " left " << name.toStdString();
    }
}

// First a read-only file, then a symbolic link at the name: each must be refused with its own
// message, and neither the old content nor the linked file may change.
TEST_F(FileWritersWalkTest, EveryWriterKeepsAReadOnlyFileAndALinkAtTheName)
{
    for (const FileWriter& writer : writers()) {
        QTemporaryDir folder;
        const QString target = QDir(folder.path()).filePath(writer.name);
        ASSERT_TRUE(writeFile(target, "ancien"));
        // Owner and group may only read, so the writer must refuse rather than replace the file.
        ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        EXPECT_TRUE(RefusalOf([&] { writer.write(folder.path()); })
                        .contains("Le fichier " + target + " est en lecture seule : il n'est pas remplacé."))
            << writer.what;
        // The refusal must leave the old content untouched, not a partial or empty file.
        EXPECT_EQ(contentOf(target), "ancien") << writer.what;

        ASSERT_TRUE(writeFile(other, "garde"));
        // Removed first because QFile::link does not overwrite an existing name.
        ASSERT_TRUE(QFile::remove(target));
        // Now a symbolic link to the other file sits at the name the writer will use.
        ASSERT_TRUE(QFile::link(other, target));
        EXPECT_TRUE(RefusalOf([&] { writer.write(folder.path()); })
                        .contains("Le fichier " + target + " est un lien symbolique : rien n'est écrit à travers lui."))
            << writer.what;
        // Nothing reached the other file through the link.
        EXPECT_EQ(contentOf(other), "garde") << writer.what;
    }
}

} // namespace
