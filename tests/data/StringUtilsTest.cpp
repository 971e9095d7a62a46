/*
 * Checks EncryptWithPassphrase and DecryptWithPassphrase against fixed cipher texts and the base64
 * length they give. It also checks that decrypting with a wrong passphrase or malformed input
 * returns some text rather than failing. SystemPassphrase reads an environment variable and falls
 * back to the fixed passphrase when it is unset.
 */
#include "data/text/StringUtils.h"

#include <gtest/gtest.h>

namespace {

const QString passphrase = QStringLiteral("7394kulmer");

// Expected cipher texts computed apart from the program with the openssl
// command: key = SHA-1(UTF-16LE passphrase) + 4 zero bytes, IV = AES-192-ECB of
// a zero block, then `openssl enc -aes-192-cfb8` over the UTF-16LE text.
TEST(Encipherment, MatchesAnIndependentlyComputedCipherText)
{
    struct Case {
        QString plain;
        QString cipher;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "tNw="},
        {"ab", "tNzVMw=="},
        {"abc", "tNzVM4VG"},
        {"root", "p2XWEIJPuZI="},
        {QStringLiteral("Élève 2011"), "HJ0ixcpDXVH/H62fsTiQRZxBpb8="},
    };
    // Each case is checked both ways, so a matching round trip cannot hide a wrong key or IV; the
    // empty text enciphers to an empty text.
    for (const Case& c : cases) {
        EXPECT_EQ(EncryptWithPassphrase(c.plain, passphrase), c.cipher) << c.plain.toStdString();
        EXPECT_EQ(DecryptWithPassphrase(c.cipher, passphrase), c.plain) << c.plain.toStdString();
    }
}

TEST(Encipherment, LengthIsFourCharactersPerThreeCipherBytes)
{
    for (int n = 0; n <= 12; ++n) {
        const QString cipher = EncryptWithPassphrase(QString(n, QLatin1Char('x')), passphrase);
        // Each character is two UTF-16 bytes and the cipher adds none, so n characters give 2n
        // bytes and 4·ceil(2n/3) base64 characters: n = 1 gives 4, n = 3 gives 8. The repeat shows
        // the output is the same on every call.
        EXPECT_EQ(cipher.size(), 4 * ((2 * n + 2) / 3)) << n;
        EXPECT_EQ(cipher, EncryptWithPassphrase(QString(n, QLatin1Char('x')), passphrase));
    }
}

TEST(Encipherment, AnotherPassphraseGivesOtherTextWithoutError)
{
    const QString cipher = EncryptWithPassphrase("127.0.0.1", passphrase);
    EXPECT_NE(DecryptWithPassphrase(cipher, "autrephrase"), "127.0.0.1");
}

TEST(Encipherment, MalformedBase64GivesTextWithoutError)
{
    for (const QString& bad : {QStringLiteral("@@@@"), QStringLiteral("abc"), QStringLiteral("A"),
                               QStringLiteral("tNzVM4VG!"), QStringLiteral("====")}) {
        EXPECT_NO_THROW(DecryptWithPassphrase(bad, passphrase)) << bad.toStdString();
    }
    // A trailing incomplete group is ignored.
    EXPECT_EQ(DecryptWithPassphrase("tNzVM4VGxy", passphrase), "abc");
}

TEST(Encipherment, PassphraseSettingDefaultsToTheHistoricalValue)
{
    // The variable is saved and restored afterwards so later tests see its starting value; an
    // empty saved value is restored as unset.
    const QByteArray saved = qgetenv("ORVANE_PASSPHRASE");
    qunsetenv("ORVANE_PASSPHRASE");
    EXPECT_EQ(SystemPassphrase(), passphrase);
    qputenv("ORVANE_PASSPHRASE", "autre");
    EXPECT_EQ(SystemPassphrase(), "autre");
    if (saved.isEmpty())
        qunsetenv("ORVANE_PASSPHRASE");
    else
        qputenv("ORVANE_PASSPHRASE", saved);
}

} // namespace
