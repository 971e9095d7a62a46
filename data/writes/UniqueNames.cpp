#include "data/writes/UniqueNames.h"

#include "data/KVDataModuleU.h"
#include "data/TextKeyLock.h"
#include "data/text/NameKey.h"
#include "data/text/NameRules.h"
#include "data/writes/DuplicateKey.h"

#include <QCryptographicHash>

namespace {

bool ownRow(const SqlResult& stored, int row, const UniqueName& name)
{
    return !name.own.isNull() && stored.text(row, QStringLiteral("cle")) == name.own.toString();
}

// The stored records' keys and every column the names are given in, read
// once for all of them: the table's names are compared by their reading, so
// the server cannot pick them out.
SqlResult storedNames(const UniqueNames& declared, const QList<UniqueName>& names)
{
    QStringList columns;
    for (const UniqueName& name : names) {
        if (!columns.contains(name.column))
            columns.append(name.column);
    }
    return KVDataModule->Year().run(QStringLiteral("SELECT %1 AS cle, %2 FROM %3")
                                        .arg(declared.keyColumn, columns.join(QStringLiteral(", ")), declared.table));
}

void requireUnique(const UniqueNames& declared, const UniqueName& name, const SqlResult& stored)
{
    const QString key = NameKey::Of(name.text);
    // A record that keeps its name as it reads is not refused for a twin an
    // earlier version stored beside it (shown, never changed silently).
    for (int row = 0; row < stored.size(); ++row) {
        if (ownRow(stored, row, name) && NameKey::Of(stored.text(row, name.column)) == key)
            return;
    }
    for (int row = 0; row < stored.size(); ++row) {
        const QString other = stored.text(row, name.column);
        if (ownRow(stored, row, name) || NameKey::Of(other) != key)
            continue;
        if (!name.refusal.isEmpty())
            throw DuplicateRefusal(name.refusal);
        // Told as the unique key's refusal is, naming the stored text when it
        // is not the one typed.
        const QString what = other.trimmed() == name.text.trimmed()
                                 ? QStringLiteral("La valeur « %1 » est déjà enregistrée").arg(other.trimmed())
                                 : QStringLiteral("« %1 » se lit comme « %2 », déjà enregistrée")
                                       .arg(name.text.trimmed(), other.trimmed());
        throw DuplicateRefusal(what + QStringLiteral(" pour %1, peut-être à l'instant à un autre poste de travail : "
                                                     "rien n'a été enregistré.")
                                          .arg(declared.what));
    }
}

} // namespace

// A name's key with its table and column, hashed so that the lock's 19
// characters tell names apart whatever their length, and no record's name
// waits on a student's (whose locks are their keys).
QString UniqueNameLock(const UniqueNames& declared, const QString& column, const QString& text)
{
    const QString whole = declared.table + QChar(0) + column + QChar(0) + NameKey::Of(text);
    return QString::fromLatin1(QCryptographicHash::hash(whole.toUtf8(), QCryptographicHash::Sha1).toHex().left(19));
}

void LockAndRequireUnique(const UniqueNames& declared, const QList<UniqueName>& names)
{
    QList<UniqueName> given;
    QStringList keys;
    for (const UniqueName& name : names) {
        if (NameMissing(name.text))
            continue;
        given.append(name);
        keys.append(UniqueNameLock(declared, name.column, name.text));
    }
    if (keys.isEmpty())
        return;
    LockTextKeys(keys);
    const SqlResult stored = storedNames(declared, given);
    for (const UniqueName& name : given)
        requireUnique(declared, name, stored);
}
