#include "platform/ui/MessageDialogs.h"
#include "shell/tools/ConvertisseurImagesU.h"
#include "support/HostileFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ImageConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request);
            return MessageAnswer::Ok;
        });
        destination = QDir(target.path());
    }
    void TearDown() override { MessageDialogs::SetAnswerer({}); }

    void addPicture(const QString& name)
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QDir(source.path()).filePath(name), "JPEG"));
    }

    void convert(const QString& from, const QString& to)
    {
        form.DossierSourceEdit->setText(from);
        form.DossierDestinationEdit->setText(to);
        form.ConvertirButtonClick();
    }

    QTemporaryDir source;
    QTemporaryDir target;
    QDir destination;
    TConvertisseurImageForm form;
    QList<MessageRequest> messages;
};

TEST_F(ImageConverterTest, JpegPicturesBecomeBitmapsAndFoldersArePassedOver)
{
    addPicture("a.jpg");
    addPicture("PHOTO.JPG");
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
    EXPECT_TRUE(destination.exists("a.bmp"));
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
    EXPECT_TRUE(destination.exists("a.bmp"));

    // A bitmap of the destination that links elsewhere is not written through.
    QFile::remove(zero);
    const QString elsewhere = QDir(source.path()).filePath("garde.txt");
    ASSERT_TRUE(writeFile(elsewhere, "garde"));
    QFile::remove(destination.filePath("a.bmp"));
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
