/*
 * Tests drive the JPEG-to-bitmap converter form by filling its source and destination fields and
 * clicking its convert button. They also call ConvertJpegFolder directly with a progress callback.
 * Every message dialog is answered by a recorder that stores the request and answers Ok. SetUp
 * installs that recorder and TearDown removes it along with any progress observer, so no hook
 * outlives its test. Helpers write pictures or raw bytes into a fresh temporary source folder,
 * forge JPEG headers that claim other sizes, and snapshot the destination byte for byte so a test
 * can prove nothing was written or changed.
 */
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/WorkProgress.h"
#include "shell/tools/ConvertisseurImagesU.h"
#include "shell/tools/JpegFolderConverter.h"
#include "support/HostileFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Every file of the folder, hidden ones included, with its bytes.
QMap<QString, QByteArray> folderContents(const QDir& folder)
{
    QMap<QString, QByteArray> contents;
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(folder.filePath(name));
        // An entry that cannot be opened, such as a subfolder, is still listed under its name,
        // with "?" as its bytes, so it still counts when folders are compared.
        contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return contents;
}

class ImageConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures this, so it must be removed in TearDown before the fixture and its
        // messages list are destroyed.
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request);
            return MessageAnswer::Ok;
        });
        destination = QDir(target.path());
    }
    void TearDown() override
    {
        MessageDialogs::SetAnswerer({});
        WorkProgress::SetObserver({});
    }

    void addPicture(const QString& name)
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // ASSERT_TRUE inside a void helper only leaves the helper; the calling test carries on and
        // fails later on its own checks.
        ASSERT_TRUE(picture.save(QDir(source.path()).filePath(name), "JPEG"));
    }

    void writeSource(const QString& name, const QByteArray& bytes)
    {
        // Opening WriteOnly truncates the file, so the loops below can rewrite the same source
        // name with shorter bytes on each pass.
        QFile file(QDir(source.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Empty strings are passed unchanged, which is how the missing-folder messages are reached.
    void convert(const QString& from, const QString& to)
    {
        form.DossierSourceEdit->setText(from);
        form.DossierDestinationEdit->setText(to);
        form.ConvertirButtonClick();
    }

    QTemporaryDir source;
    QTemporaryDir target;
    QDir destination;
    // The form is built once per test, so several convert calls in one test reuse the same form.
    TConvertisseurImageForm form;
    QList<MessageRequest> messages;
};

TEST_F(ImageConverterTest, JpegPicturesBecomeBitmapsAndFoldersArePassedOver)
{
    addPicture("a.jpg");
    addPicture("PHOTO.JPG");
    // A folder named like a picture and a text file must not count: the expected total is 2, and
    // the upper-case .JPG extension is one of them.
    QDir(source.path()).mkdir("c.jpg");
    QFile(QDir(source.path()).filePath("notes.txt")).open(QIODevice::WriteOnly);
    convert(source.path(), target.path());

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Plain);
    EXPECT_EQ(messages[0].text, "Nombre d'mages (JPG) trouvés: 2\r\nNombre d'images convertis: 2");
    QStringList written = destination.entryList(QDir::Files);
    written.sort();
    EXPECT_EQ(written, QStringList({"PHOTO.bmp", "a.bmp"}));
    const QImage bitmap(destination.filePath("a.bmp"), "BMP");
    EXPECT_EQ(bitmap.size(), QSize(40, 30));
}

TEST_F(ImageConverterTest, MissingFoldersAndEmptySourceAreAnnounced)
{
    // Each of the three runs adds exactly one message; the third finds an empty but existing
    // source folder.
    convert("", target.path());
    convert(source.path(), "");
    convert(source.path(), target.path());
    QStringList texts;
    for (const MessageRequest& request : messages)
        texts.append(request.text);
    EXPECT_EQ(texts, QStringList({"Veuillez indiquer le repertoire source.",
                                  "Veuillez indiquer le repertoire de destination.",
                                  "Aucun fichier trouvé"}));
}

TEST_F(ImageConverterTest, UnreadablePictureStopsTheRunAndKeepsWhatWasConverted)
{
    addPicture("a.jpg");
    QFile broken(QDir(source.path()).filePath("b.jpg"));
    broken.open(QIODevice::WriteOnly);
    broken.write("not a picture");
    broken.close();
    convert(source.path(), target.path());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.contains("b.jpg"));
    // a.bmp stays after the run stops on b.jpg, so bitmaps converted before the failure are kept.
    EXPECT_EQ(folderContents(destination).keys(), QStringList({"a.bmp"}));
}

// A small JPEG whose header claims width x height pixels: what a strip or a
// huge picture cut short gives the converter to decode.
QByteArray jpegClaiming(int width, int height)
{
    QImage picture(16, 16, QImage::Format_Grayscale8);
    picture.fill(128);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    picture.save(&buffer, "JPEG");
    // The search finds the baseline frame marker; without one, an empty array is returned and the
    // caller writes an empty file.
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    if (frame < 0)
        return {};
    // After the marker come a two-byte length and a one-byte precision, then the height at +5 and
    // the width at +7, both big-endian.
    qToBigEndian(quint16(height), bytes.data() + frame + 5);
    qToBigEndian(quint16(width), bytes.data() + frame + 7);
    return bytes;
}

// The loaders refuse a picture past 4096 pixels either way; the converter
// decoded such strips, and a cut-short 5,000 x 5,000 JPEG into 25 Mo.
TEST_F(ImageConverterTest, APicturePastTheLoadersSideLimitIsRefusedBeforeItIsDecoded)
{
    const QList<QSize> refused{{1, 60000}, {60000, 1}, {5000, 5000}, {4097, 16}};
    for (const QSize& size : refused) {
        // Width and height are packed into one trace number; for example, 4097 x 16 gives
        // 409700016.
        SCOPED_TRACE(size.width() * 100000 + size.height());
        writeSource("grande.jpg", jpegClaiming(size.width(), size.height()));
        // Clearing before each run lets the size check count only this run's message.
        messages.clear();
        convert(source.path(), target.path());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_EQ(messages[0].text, QStringLiteral("L'image \"grande.jpg\" fait %1 × %2 pixels : elle est trop grande "
                                                   "pour être convertie (au plus 4096 × 4096 pixels).")
                                        .arg(size.width())
                                        .arg(size.height()));
        // Each refused run must leave the destination empty, including nothing left from an
        // earlier pass.
        EXPECT_TRUE(folderContents(destination).isEmpty());
    }

    // A strip at the limit is converted.
    QImage strip(4096, 1, QImage::Format_Grayscale8);
    strip.fill(0);
    ASSERT_TRUE(strip.save(QDir(source.path()).filePath("grande.jpg"), "JPEG"));
    messages.clear();
    convert(source.path(), target.path());
    // A 4096 x 1 strip is accepted, so the 4096 limit is inclusive.
    EXPECT_EQ(QImage(destination.filePath("grande.bmp"), "BMP").size(), QSize(4096, 1));
}

// A photo of varied pixels, so that its data runs through the whole file.
QByteArray photoJpeg(bool progressive)
{
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    return bytes;
}

// The decoder turns a JPEG cut short into a picture half grey and goes on;
// the converter refuses it as the loaders refuse a bitmap cut short, and
// writes nothing for it.
TEST_F(ImageConverterTest, AJpegCutShortIsRefusedAsACutShortBitmapIs)
{
    const QByteArray whole = photoJpeg(false);
    const QByteArray progressive = photoJpeg(true);
    // The whole file ends with the end mark, so cutting two bytes removes exactly that mark.
    ASSERT_TRUE(whole.endsWith("\xFF\xD9"));
    struct CutShort {
        const char* what;
        QByteArray bytes;
    };
    const QList<CutShort> cases{
        {"half of it", whole.left(whole.size() / 2)},
        {"all but its last rows", whole.left(whole.size() - 200)},
        {"only the end mark missing", whole.left(whole.size() - 2)},
        {"a progressive one cut in its last scans", progressive.left(progressive.size() * 3 / 4)},
        {"data for fewer rows than the header says", jpegClaiming(16, 400)},
    };
    for (const CutShort& cut : cases) {
        SCOPED_TRACE(cut.what);
        writeSource("photo.jpg", cut.bytes);
        messages.clear();
        convert(source.path(), target.path());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, MessageKind::Error);
        EXPECT_EQ(messages[0].text, QStringLiteral("L'image \"photo.jpg\" est incomplète : le fichier s'arrête avant la "
                                                   "fin de l'image (fichier tronqué ou endommagé)."));
        EXPECT_TRUE(folderContents(destination).isEmpty());
    }

    // Whole, either kind converts; bytes after the end mark change nothing.
    for (const QByteArray& bytes : {whole, progressive, whole + QByteArray(64, '\0')}) {
        writeSource("photo.jpg", bytes);
        convert(source.path(), target.path());
        EXPECT_EQ(QImage(destination.filePath("photo.bmp"), "BMP").size(), QSize(160, 120));
    }
}

TEST_F(ImageConverterTest, ACancelledRunLeavesTheDestinationAsItWasAndAFullRunWritesAll)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        addPicture(name);
    // The destination already holds a b.bmp, so a cancelled run must leave this old file
    // untouched.
    ASSERT_TRUE(writeFile(destination.filePath("b.bmp"), "ancienne image"));
    const QMap<QString, QByteArray> before = folderContents(destination);

    QList<int> steps;
    const JpegConversionCount cancelled =
        ConvertJpegFolder(source.path(), target.path(), [&steps](int done, int total) {
            steps.append(done);
            EXPECT_EQ(total, 3);
            // Returning done < 2 continues after the first step and cancels at the second, giving
            // steps {1, 2}. Since converted is 0 and the folder equals its snapshot, nothing is
            // written before the run ends.
            return done < 2;
        });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.converted, 0);
    EXPECT_EQ(steps, QList<int>({1, 2}));
    EXPECT_EQ(folderContents(destination), before);

    // With no callback, the run goes to the end and replaces the old b.bmp with a 40 x 30 bitmap.
    const JpegConversionCount full = ConvertJpegFolder(source.path(), target.path());
    EXPECT_FALSE(full.cancelled);
    EXPECT_EQ(full.converted, 3);
    EXPECT_EQ(folderContents(destination).keys(), QStringList({"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(QImage(destination.filePath("b.bmp"), "BMP").size(), QSize(40, 30));
}

TEST_F(ImageConverterTest, CancellingTheProgressTellsTheUserAndWritesNothing)
{
    addPicture("a.jpg");
    addPicture("b.jpg");
    QStringList labels;
    WorkProgress::SetObserver([&labels](const QString& label, int, int) {
        labels.append(label);
        // Returning false at the first report cancels, so only one label is recorded.
        return false;
    });
    convert(source.path(), target.path());
    EXPECT_EQ(labels, QStringList({"Conversion des images..."}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    EXPECT_EQ(messages[0].text, "Conversion annulée : aucune image n'a été écrite.");
    EXPECT_TRUE(folderContents(destination).isEmpty());
}

TEST_F(ImageConverterTest, ADeviceAmongThePicturesOrALinkAmongTheBitmapsStopsTheRun)
{
    addPicture("a.jpg");
    const QString zero = QDir(source.path()).filePath("b.jpg");
    ASSERT_TRUE(linkToDevZero(zero));
    convert(source.path(), target.path());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, notRegularRefusal(zero));
    // a.jpg is converted before the device is refused.
    EXPECT_TRUE(destination.exists("a.bmp"));

    // A bitmap of the destination that links elsewhere is not written through.
    QFile::remove(zero);
    const QString elsewhere = QDir(source.path()).filePath("garde.txt");
    ASSERT_TRUE(writeFile(elsewhere, "garde"));
    QFile::remove(destination.filePath("a.bmp"));
    // a.bmp now links to garde.txt; the run must refuse it, and garde.txt must keep its bytes.
    ASSERT_TRUE(QFile::link(elsewhere, destination.filePath("a.bmp")));
    messages.clear();
    convert(source.path(), target.path());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Le fichier " + destination.filePath("a.bmp")
                                    + " est un lien symbolique : rien n'est écrit à travers lui.");
    QFile kept(elsewhere);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "garde");
}

} // namespace
