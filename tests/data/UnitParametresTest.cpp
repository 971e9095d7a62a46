/*
 * Checks TParametre's reads and writes of the year's parametres table. The text and image readers
 * fall back to their default only when the key has no row. Update inserts a key once and then
 * rewrites that row, and it stores images as bitmaps beside an untouched text value. The SMS
 * gateway's credentials are stored enciphered, and each call works on the year code it is given,
 * refusing a blank one.
 */
#include "data/text/StringUtils.h"
#include "data/UnitParametres.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QBuffer>

namespace {

class UnitParametresTest : public DatabaseTest {
protected:
    // The parameters' helpers run inside the saves that call them.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        writeBelowSaves();
    }
    // Inserts a parameter row directly, bypassing Update; a null QVariant stores NULL in
    // valeur_text, and the type defaults to the text type "CH".
    void addText(const QString& nom, const QVariant& valeur, const QString& type = "CH")
    {
        year("INSERT INTO parametres (nom, valeur_text, description, type_param) VALUES (?, ?, ?, ?)",
             {nom, valeur, "description", type});
    }

    // A 4 by 3 image of one colour, small enough to compare exactly after a round trip through the
    // database.
    static QImage redSquare()
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(QColor(200, 10, 20));
        return image;
    }

    int rowCount() { return year("SELECT COUNT(*) AS n FROM parametres").value("n").toInt(); }
};

TEST_F(UnitParametresTest, TextDefaultOnlyWhenTheKeyHasNoRow)
{
    addText("ORVANE_SCHOOL_CITY", "Douala");
    addText("ORVANE_SCHOOL_POBOX", "");
    addText("ORVANE_SCHOOL_PHONE_NUMBER", QVariant(QMetaType::fromType<QString>()));
    addText("ORVANE_LOGO_ETABLISSEMENT", QVariant(QMetaType::fromType<QString>()), "IM");

    // Only the key with no row gives the default below; rows holding an empty text, a NULL text or
    // an image all give an empty text.
    EXPECT_EQ(TParametre::GetParamValueText(Year, "ORVANE_SCHOOL_CITY", "x"), "Douala");
    EXPECT_EQ(TParametre::GetParamValueText(Year, "ORVANE_CHIEF_NAME", "defaut"), "defaut");
    EXPECT_EQ(TParametre::GetParamValueText(Year, "ORVANE_SCHOOL_POBOX", "defaut"), "");
    EXPECT_EQ(TParametre::GetParamValueText(Year, "ORVANE_SCHOOL_PHONE_NUMBER", "defaut"), "");
    // An image key read as text gives an empty text, not the default.
    EXPECT_EQ(TParametre::GetParamValueText(Year, "ORVANE_LOGO_ETABLISSEMENT", "defaut"), "");
}

TEST_F(UnitParametresTest, ImageDefaultOnlyWhenTheKeyHasNoRow)
{
    addText("ORVANE_LOGO_ETABLISSEMENT", QVariant(QMetaType::fromType<QString>()), "IM");
    addText("ORVANE_SCHOOL_CITY", "Douala");
    const QImage fallback = redSquare();

    // Only the missing key returns the fallback; a row without a stored image, whether an image
    // row or a text row, gives a null image.
    EXPECT_EQ(TParametre::GetParamValueBlob(Year, "ORVANE_STAMP_SCHOOL", fallback), fallback);
    EXPECT_TRUE(TParametre::GetParamValueBlob(Year, "ORVANE_LOGO_ETABLISSEMENT", fallback).isNull());
    EXPECT_TRUE(TParametre::GetParamValueBlob(Year, "ORVANE_SCHOOL_CITY", fallback).isNull());
}

TEST_F(UnitParametresTest, UpdateInsertsOnceThenUpdatesTheSameRow)
{
    // The first Update finds no row for the key and inserts one, leaving display to the schema's
    // default.
    TParametre::Update(Year, "CALVORINE_TWO_RECEIPTS_PER_A4_PAPER", "1", "Deux reçus", "B", QImage());
    EXPECT_EQ(rowCount(), 1);
    // A new row takes the schema's default for display.
    EXPECT_EQ(year("SELECT display FROM parametres").text("display"), "1");

    // Given the same key again, the object form of Update changes value, description and type in
    // place rather than adding a row.
    TParametre::Update(Year, TParametre("CALVORINE_TWO_RECEIPTS_PER_A4_PAPER", "0", "Deux reçus par page", "B"));
    EXPECT_EQ(rowCount(), 1);
    const auto stored = TParametre::GetByNom(Year, "CALVORINE_TWO_RECEIPTS_PER_A4_PAPER");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetValeurText(), "0");
    EXPECT_EQ(stored->GetDescription(), "Deux reçus par page");
    EXPECT_EQ(stored->GetTypeParam(), "B");
}

TEST_F(UnitParametresTest, ImageIsStoredAsABitmapAndTheTextColumnKeepsItsValue)
{
    addText("ORVANE_SIGNATURE_RESPONSABLE", "ancien texte");
    // The image goes to valeur_blob; the text written above stays in valeur_text.
    TParametre::Update(Year, TParametre("ORVANE_SIGNATURE_RESPONSABLE", "Signature", "IM", redSquare()));

    const SqlResult row = year("SELECT valeur_text, valeur_blob FROM parametres");
    EXPECT_EQ(row.text("valeur_text"), "ancien texte");
    // "BM" opens a Windows bitmap file, so the image is stored in that format.
    EXPECT_TRUE(row.value("valeur_blob").toByteArray().startsWith("BM"));

    const QImage read = TParametre::GetParamValueBlob(Year, "ORVANE_SIGNATURE_RESPONSABLE");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(4, 3));
    EXPECT_EQ(read.pixelColor(1, 1), QColor(200, 10, 20));
}

TEST_F(UnitParametresTest, GatewayCredentialsAreStoredEnciphered)
{
    TParametre::Update(Year, "MEVROLUX_SMS_API_PASSWORD", "s3cret", "Mot de passe SMS", "CH", QImage());
    TParametre::Update(Year, "MEVROLUX_SMS_API_USER_NAME", "ecole", "Utilisateur SMS", "CH", QImage());
    TParametre::Update(Year, "ORVANE_SCHOOL_CITY", "Douala", "Ville", "CH", QImage());

    // The stored text equals the cipher of the value under SystemPassphrase, so a reader of the
    // row needs that passphrase to get the password back. The city, not a credential key, is
    // stored as written.
    const QString cipher = TParametre::GetParamValueText(Year, "MEVROLUX_SMS_API_PASSWORD", "");
    EXPECT_EQ(cipher, EncryptWithPassphrase("s3cret", SystemPassphrase()));
    EXPECT_NE(cipher, "s3cret");
    EXPECT_EQ(DecryptWithPassphrase(cipher, SystemPassphrase()), "s3cret");
    EXPECT_EQ(DecryptWithPassphrase(TParametre::GetParamValueText(Year, "MEVROLUX_SMS_API_USER_NAME", ""),
                                    SystemPassphrase()),
              "ecole");
    EXPECT_EQ(TParametre::GetParamValueText(Year, "ORVANE_SCHOOL_CITY", ""), "Douala");
}

TEST_F(UnitParametresTest, KeyWithAQuoteIsFoundAndWritten)
{
    // The quote in both the key and the description is stored and found again intact.
    TParametre::Update(Year, "L'ECOLE", "valeur", "d'accord", "CH", QImage());
    const auto found = TParametre::GetByNom(Year, "L'ECOLE");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetNom(), "L'ECOLE");
    EXPECT_EQ(found->GetDescription(), "d'accord");
}

TEST_F(UnitParametresTest, ReadsTheYearGivenAndRefusesABlankYear)
{
    createOtherYear("2010/2011");
    year("INSERT INTO bd_2010_2011.parametres (nom, valeur_text, type_param) VALUES ('ORVANE_SCHOOL_CITY', 'Yaounde', 'CH')");
    addText("ORVANE_SCHOOL_CITY", "Douala");
    // Each read goes to the database of the year code given: 2010/2011 reads bd_2010_2011, whose
    // city differs from the current year's.
    EXPECT_EQ(TParametre::GetParamValueText("2010/2011", "ORVANE_SCHOOL_CITY", ""), "Yaounde");
    EXPECT_EQ(TParametre::GetParamValueText(Year, "ORVANE_SCHOOL_CITY", ""), "Douala");

    // A null or all-blank year code is refused with this message by the reader, and Update throws
    // AppError for it too.
    for (const QString& blank : {QString(), QStringLiteral("  ")}) {
        try {
            TParametre::GetParamValueText(blank, "ORVANE_SCHOOL_CITY", "");
            ADD_FAILURE();
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), "Vous devez passer l'annéée scolaire.");
        }
        EXPECT_THROW(TParametre::Update(blank, "K", "v", "d", "CH", QImage()), AppError);
    }
}

} // namespace
