/*
 * Matches typed logins against the stored ones by how they read (NameKey): ReadingAs gathers the
 * stored logins that read like the typed one, Resolve picks one of them, and Twins groups the
 * stored logins that read alike among themselves. Each call reads the whole utilisateur table
 * afresh, and nothing is kept between calls.
 */
#include "data/AccountLogins.h"

#include "data/KVDataModuleU.h"
#include "data/text/NameKey.h"

#include <QHash>

QStringList AccountLogins::ReadingAs(const QString& typed)
{
    // A school has a few dozen accounts: their logins are compared here.
    const QVariantList stored =
        KVDataModule->Year().run(QStringLiteral("SELECT login FROM utilisateur")).column(QStringLiteral("login"));
    const QString key = NameKey::Of(typed.trimmed());
    QStringList alike;
    for (const QVariant& login : stored) {
        // Blanks are trimmed only to build the key. The login appended keeps its stored form, so
        // Resolve can return it exactly as stored.
        if (NameKey::Of(login.toString().trimmed()) == key)
            alike.append(login.toString());
    }
    return alike;
}

QString AccountLogins::Resolve(const QString& typed)
{
    const QStringList alike = ReadingAs(typed);
    const QString composed = typed.trimmed().normalized(QString::NormalizationForm_C);
    for (const QString& login : alike) {
        // This is Qt's case-insensitive comparison against the NFC form of the typed text. Among
        // logins that read alike, an equal spelling wins before the only-one rule below.
        if (login.trimmed().compare(composed, Qt::CaseInsensitive) == 0)
            return login;
    }
    // When several logins read alike and none is equal, the typed text comes back, so no twin is
    // picked by chance.
    return alike.size() == 1 ? alike.first() : typed.trimmed();
}

QList<QStringList> AccountLogins::Twins()
{
    const SqlResult stored =
        KVDataModule->Year().run(QStringLiteral("SELECT login FROM utilisateur ORDER BY login"));
    QHash<QString, QStringList> byKey;
    QStringList keys;
    for (int row = 0; row < stored.size(); ++row) {
        const QString login = stored.text(row, QStringLiteral("login"));
        const QString key = NameKey::Of(login.trimmed());
        if (!byKey.contains(key))
            keys.append(key);
        byKey[key].append(login);
    }
    QList<QStringList> twins;
    for (const QString& key : keys) {
        if (byKey.value(key).size() > 1)
            twins.append(byKey.value(key));
    }
    return twins;
}
