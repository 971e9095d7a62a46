/*
 * Computes the stored password digest (hex SHA-1 of the Latin-1 bytes) and checks beforehand that
 * each character has a one-byte form, so that toLatin1 loses nothing.
 */
#include "data/text/PasswordDigest.h"

#include <QCryptographicHash>

#include <algorithm>

QString UserPasswordDigest(const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toLatin1(), QCryptographicHash::Sha1).toHex());
}

bool IsStorablePassword(const QString& password)
{
    // Code points up to 0xFF are exactly Latin-1. An empty password passes, since all_of is true
    // on an empty range.
    return std::all_of(password.cbegin(), password.cend(),
                       [](QChar c) { return c.unicode() <= 0xFF; });
}

QString UnstorablePasswordMessage()
{
    return QStringLiteral("Le mot de passe ne peut contenir que des lettres latines (accentuées ou "
                          "non), des chiffres et les signes usuels.");
}
