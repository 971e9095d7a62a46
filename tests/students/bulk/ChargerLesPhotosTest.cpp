/*
 * Checks the bulk photo loader against a temporary folder of files. The fixture adds three
 * students and keeps a photo row only for 12A001. It also swaps the folder dialog for a chooser
 * that records each caption and answers with chosen. Each case writes files, calls
 * ChargerLesPhotos through run(), then compares the messages shown with the bytes stored in photos
 * and with the journal. One case calls ChargementPhotos::Charger directly, so that its progress
 * callback can withdraw the right between two photos.
 */
#include "data/SessionRights.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "students/bulk/ChargementPhotos.h"
#include "students/bulk/ChargerLesPhotos.h"
#include "students/StudentFixture.h"
#include "support/HostileFiles.h"

#include <QDir>
#include <QFile>

namespace {

class ChargerLesPhotosTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        addStudent({"12A001", "ABENA", "Marie"}); // has an empty photo row
        addStudent({"12A002", "NKOULOU", "Jean"});
        addStudent({"12A003", "BELLO", "Ali"});
        // Only 12A001 keeps a row, so the cases show a photo stored both over an existing empty
        // row and where no row existed (12A002 in the first case).
        year("DELETE FROM photos WHERE matricule IN ('12A002', '12A003')");
        // An empty chosen plays a cancelled dialog; captions lets a case check the wording the
        // dialog was opened with.
        WorkbookFolderDialog::SetChooser([this](const QString& caption) {
            captions.append(caption);
            return chosen;
        });
    }

    void TearDown() override
    {
        // Emptied so that no later dialog reaches this lambda, which captures the fixture being
        // destroyed.
        WorkbookFolderDialog::SetChooser({});
        StudentFixture::TearDown();
    }

    void run()
    {
        // Cleared first, so a case that calls run() several times checks only the last run's
        // messages.
        messages.clear();
        ChargerLesPhotos(session.Login, nullptr);
    }

    QByteArray photoOf(const QString& mat)
    {
        return year("SELECT photo FROM photos WHERE matricule = ?", {mat}).value("photo").toByteArray();
    }

    QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QString chosen;
    QStringList captions;
};

TEST_F(ChargerLesPhotosTest, LoadsTheFolderNotItsSubfolderAndReportsWhatItLeft)
{
    chosen = folder.path();
    const QString first = photoFile("12A001.bmp", 2000);
    // The matricule is the name up to its first dot, so 12A002.rentree.bmp loads into 12A002; a
    // file of exactly TailleMaximale bytes is taken, and one byte more is left out.
    const QString second = photoFile("12A002.rentree.bmp", ChargementPhotos::TailleMaximale); // exactly the limit
    photoFile("12A003.bmp", ChargementPhotos::TailleMaximale + 1);                          // too large
    photoFile("99Z999.bmp", 2000);                                                           // no such student
    photoFile("notes.txt", 100);
    QDir(folder.path()).mkdir("sous-dossier");
    // A folder named like a bitmap is not counted as a photo, and the file inside sous-dossier is
    // not reached.
    QDir(folder.path()).mkdir("dossier.bmp");
    photoFile("sous-dossier/12A003.bmp", 2000);

    run();

    EXPECT_EQ(captions, QStringList{"Iporter à partir du répertoire : "});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    // Three BMP are found (12A001, 12A002.rentree, 99Z999); the oversize file, the text file, the
    // folder and the subfolder's file are not counted. Two are imported, and the unknown matricule
    // turns the summary into a warning.
    EXPECT_EQ(messages[0].text, "Nombre de photos(BMP) trouvées : 3\r\nNombre de photos importés: 2\r\n\r\n"
                                "Aucun élève n'a le matricule de ces fichiers, ignorés : 99Z999.bmp");
    EXPECT_EQ(photoOf("12A001"), fileBytes(first));
    EXPECT_EQ(photoOf("12A002"), fileBytes(second));
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule = '12A003'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule = '99Z999'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal"), 0);
}

TEST_F(ChargerLesPhotosTest, PhotosLoadedAgainAreCountedAsSaved)
{
    chosen = folder.path();
    photoFile("12A001.bmp", 2000);
    photoFile("12A002.bmp", 3000);
    run();
    // Loading the same files twice still counts both as imported, as an information, and leaves
    // one photo per student.
    run();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    EXPECT_EQ(messages[0].text, "Nombre de photos(BMP) trouvées : 2\r\nNombre de photos importés: 2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE photo IS NOT NULL"), 2);
}

TEST_F(ChargerLesPhotosTest, AFileThatIsNoBitmapCostsOnlyItself)
{
    chosen = folder.path();
    photoFile("12A001.bmp", 2000);
    QFile bad(folder.filePath("12A002.bmp"));
    bad.open(QIODevice::WriteOnly);
    // Bytes that are not a bitmap get an error of their own naming the path, and the summary
    // becomes a warning with one imported.
    bad.write("pas une image");
    bad.close();
    run();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, "Erreur lors de l'enregistrement de la photo " + folder.filePath("12A002.bmp")
                                    + "\r\nLe fichier n'est pas une image bitmap valide.");
    EXPECT_EQ(messages[1].kind, MessageKind::Warning);
    EXPECT_EQ(messages[1].text, "Nombre de photos(BMP) trouvées : 2\r\nNombre de photos importés: 1");
    EXPECT_FALSE(photoOf("12A001").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule = '12A002'"), 0);
}

// The right withdrawn while the photos load: the photos saved before stay,
// the run stops at the first one refused, and the summary says why.
TEST_F(ChargerLesPhotosTest, ARightWithdrawnDuringTheRunStopsItAtTheNextPhoto)
{
    photoFile("12A001.bmp", 2000);
    photoFile("12A002.bmp", 2000);
    photoFile("12A003.bmp", 2000);
    QStringList failures;
    // Charger takes the file list, a failure callback and a progress callback; returning true from
    // the progress callback keeps the run going.
    const ChargementPhotos::Bilan bilan = ChargementPhotos::Charger(
        session.Login, ChargementPhotos::Fichiers(folder.path()),
        [&](const QString& path, const QString&) { failures.append(path); },
        [&](int done, int) {
            // After the first photo the session's photo right is deleted, so the second photo is
            // refused. The refusal goes into the summary, not to the failure callback, and the
            // summary counts 2 found (the files reached) and 1 imported.
            if (done == 1)
                year("DELETE FROM droits WHERE utilisateur = ? AND droit = ?",
                     {session.Login, SessionRights::StudentPhoto});
            return true;
        });
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(ChargementPhotos::Resume(bilan), "Nombre de photos(BMP) trouvées : 2\r\nNombre de photos importés: 1"
                                               "\r\n\r\nImportation arrêtée au fichier 12A002.bmp : "
                                                   + SessionRights::RightWithdrawn);
    EXPECT_FALSE(photoOf("12A001").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule IN ('12A002', '12A003')"), 0);
}

TEST_F(ChargerLesPhotosTest, NoFolderNoFileOrOnlyLargeFilesAreTold)
{
    // An empty answer from the chooser stands for the cancelled dialog and is told as an error.
    chosen.clear();
    run();
    EXPECT_EQ(messageTexts(), QStringList{"Impossible d'ouvrir le repertoire"});
    EXPECT_EQ(messages[0].kind, MessageKind::Error);

    chosen = folder.path();
    photoFile("notes.txt", 100);
    run();
    EXPECT_EQ(messageTexts(), QStringList{"Aucun fichier trouvé."});

    // A folder whose only bitmap is oversize reports 0 found and 0 imported, as an information
    // rather than an error.
    photoFile("12A001.bmp", ChargementPhotos::TailleMaximale + 1);
    run();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    EXPECT_EQ(messages[0].text, "Nombre de photos(BMP) trouvées : 0\r\nNombre de photos importés: 0");

    // Nobody's photo: the error.
    photoFile("99Z999.bmp", 2000);
    // The oversize file stays beside 99Z999.bmp, so 1 is found and none imported, and the summary
    // is an error.
    run();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, "Nombre de photos(BMP) trouvées : 1\r\nAucune photo importée.\r\n\r\n"
                                "Aucun élève n'a le matricule de ces fichiers, ignorés : 99Z999.bmp");
}

TEST_F(ChargerLesPhotosTest, ALinkToADeviceOrAPipeAmongThePhotosIsRefusedAndTheOthersLoad)
{
    // Once read without end: /dev/zero has "0 bytes" to a size check.
    chosen = folder.path();
    photoFile("12A001.bmp", 2000);
    ASSERT_TRUE(linkToDevZero(folder.filePath("12A002.bmp")));
    ASSERT_TRUE(namedPipe(folder.filePath("12A003.bmp")));
    run();
    // Each refused file gets its own error, in either order, before the summary at index 2; the
    // regular file still loads.
    ASSERT_EQ(messages.size(), 3);
    for (const char* refused : {"12A002.bmp", "12A003.bmp"}) {
        const QString path = folder.filePath(refused);
        EXPECT_TRUE(messageTexts().contains("Erreur lors de l'enregistrement de la photo " + path + "\r\n"
                                            + notRegularRefusal(path)))
            << refused;
    }
    EXPECT_EQ(messages[2].text, "Nombre de photos(BMP) trouvées : 3\r\nNombre de photos importés: 1");
    EXPECT_FALSE(photoOf("12A001").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM photos WHERE matricule IN ('12A002', '12A003')"), 0);
}

} // namespace
