#pragma once

#include <QString>

// The passphrase of the string encipherment: the setting ORVANE_PASSPHRASE,
// else the program's historical value (configuration files already written
// with it must stay readable).
QString SystemPassphrase();

// Enciphers a text for storage: AES-192 keyed by the SHA-1 digest of the
// passphrase's UTF-16LE bytes followed by four zero bytes, CFB mode with 8-bit
// feedback from the encryption of an all-zero block, over the text's UTF-16LE
// bytes; the result is standard Base64. The same text always gives the same
// cipher text; an empty text gives an empty text.
QString EncryptWithPassphrase(const QString& text, const QString& passphrase);

// The inverse. Malformed Base64 or another passphrase give meaningless text,
// never an error: the caller finds out by using the value.
QString DecryptWithPassphrase(const QString& cipher, const QString& passphrase);
