/*
 * Returns the SHA-1 digest of the password's Latin-1 bytes as lowercase hexadecimal text.
 */
#include "data/PasswordDigest.h"

#include <QCryptographicHash>

QString UserPasswordDigest(const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toLatin1(), QCryptographicHash::Sha1).toHex());
}
