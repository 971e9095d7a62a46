/*
 * Enciphers and deciphers stored strings. The text becomes UTF-16LE bytes, a PassphraseCipher
 * derives an AES-192 key and initial vector from the passphrase and runs CFB-8 over them, and the
 * result is Base64; decryption reverses this with a tolerant Base64 decoder and drops an odd
 * trailing byte first. Each call builds its own cipher, so calls share no state.
 */
#include "data/text/StringUtils.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

namespace {

// One AES block; the initial vector is one block too.
constexpr int blockSize = 16;
// AES-192 takes 24 key bytes.
constexpr int keySize = 24;

// The low byte of each UTF-16 unit comes first whatever the host's byte order; a surrogate pair
// stays two units, so "Hé" gives 4 bytes.
QByteArray utf16LittleEndian(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    return bytes;
}

QString fromUtf16LittleEndian(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    // i + 1 < size skips an odd trailing byte instead of reading past the end.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        text.append(QChar(unit));
    }
    return text;
}

// CFB-8 over AES-192 with the key and initial vector derived from the passphrase.
class PassphraseCipher {
public:
    explicit PassphraseCipher(const QString& passphrase)
    {
        const QByteArray digest =
            QCryptographicHash::hash(utf16LittleEndian(passphrase), QCryptographicHash::Sha1);
        // SHA-1 gives 20 bytes, so after the copy key[20..23] keep the zeros of this fill.
        key.fill(0);
        std::copy(digest.cbegin(), digest.cend(), key.begin());
        iv.fill(0);
        // The initial vector is the ECB encryption of an all-zero block under the key just set, so
        // this must come after the copy.
        encryptBlock(iv);
    }

    ~PassphraseCipher()
    {
        // Wipes the key material when the cipher goes out of scope.
        OPENSSL_cleanse(key.data(), key.size());
        OPENSSL_cleanse(iv.data(), iv.size());
    }

    QByteArray run(const QByteArray& input, bool encrypt) const
    {
        // run leaves key and iv untouched, so repeated runs with one cipher give the same output.
        std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
        QByteArray output(input.size(), '\0');
        int written = 0;
        // CFB-8 is a stream mode with no padding, so one update writes exactly input.size() bytes
        // and no final call is needed.
        EVP_CipherInit_ex(ctx.get(), EVP_aes_192_cfb8(), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0);
        EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.constData()),
                         int(input.size()));
        return output;
    }

private:
    void encryptBlock(std::array<unsigned char, blockSize>& block) const
    {
        std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
        std::array<unsigned char, blockSize> out{};
        int written = 0;
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_192_ecb(), nullptr, key.data(), nullptr);
        // Without padding, one 16-byte update writes the full encrypted block.
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
        EVP_EncryptUpdate(ctx.get(), out.data(), &written, block.data(), blockSize);
        block = out;
        // Wipes the temporary copy of the encrypted block.
        OPENSSL_cleanse(out.data(), out.size());
    }

    std::array<unsigned char, keySize> key{};
    std::array<unsigned char, blockSize> iv{};
};

// Decodes Base64 the tolerant way the stored values were written for: groups
// of four characters, a trailing incomplete group ignored, "=" ending its group.
QByteArray decodeBase64Groups(const QString& text)
{
    static const QByteArray alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray bytes;
    const QByteArray latin = text.toLatin1();
    // Only whole groups of four are read: in "QUJDQQ" the trailing "QQ" is dropped.
    for (qsizetype start = 0; start + 4 <= latin.size(); start += 4) {
        quint32 bits = 0;
        int sextets = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = latin[start + i];
            // "=" ends its group: "QQ==" leaves two sextets, hence one byte.
            if (c == '=')
                break;
            const qsizetype index = alphabet.indexOf(c);
            // A character outside the alphabet counts as sextet 0.
            bits = (bits << 6) | quint32(index < 0 ? 0 : index);
            ++sextets;
        }
        // Aligns the sextets to 24 bits, so byte i sits at bits 23-8i down to 16-8i.
        bits <<= 6 * (4 - sextets);
        // A lone sextet holds fewer than 8 bits and yields no byte.
        const int byteCount = sextets == 4 ? 3 : (sextets == 3 ? 2 : (sextets == 2 ? 1 : 0));
        for (int i = 0; i < byteCount; ++i)
            bytes.append(char((bits >> (16 - 8 * i)) & 0xFF));
    }
    return bytes;
}

} // namespace

QString SystemPassphrase()
{
    // The setting is read as UTF-8; unset or empty falls back to the built-in value.
    const QByteArray setting = qgetenv("ORVANE_PASSPHRASE");
    return setting.isEmpty() ? QStringLiteral("7394kulmer") : QString::fromUtf8(setting);
}

QString EncryptWithPassphrase(const QString& text, const QString& passphrase)
{
    // Returns before building a cipher, so an empty text never reaches OpenSSL.
    if (text.isEmpty())
        return {};
    const PassphraseCipher cipher(passphrase);
    return QString::fromLatin1(cipher.run(utf16LittleEndian(text), true).toBase64());
}

QString DecryptWithPassphrase(const QString& cipherText, const QString& passphrase)
{
    QByteArray bytes = decodeBase64Groups(cipherText);
    // Each UTF-16 unit takes two bytes, so an odd length is cut: 5 bytes become 4, 1 byte becomes
    // none.
    bytes.truncate(bytes.size() - bytes.size() % 2);
    if (bytes.isEmpty())
        return {};
    const PassphraseCipher cipher(passphrase);
    return fromUtf16LittleEndian(cipher.run(bytes, false));
}
