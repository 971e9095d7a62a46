/*
 * Reads and writes rows of marque_enregistrement on the data module's year connection: Write runs
 * before the commit, Find after a lost reply.
 */
#include "data/SaveMark.h"

#include "data/KVDataModuleU.h"
#include "data/TransactionGuard.h"

namespace SaveMark {

void Write(const QString& mark, const QString& what, const QString& key)
{
    // FROM DUAL WHERE adds the row only while the guard's condition holds, and RequireWritten
    // checks that a row went in; a null key is stored as empty text.
    TransactionGuard::RequireWritten(KVDataModule->Year().run(
        QStringLiteral("INSERT INTO marque_enregistrement (marque, objet, cle) SELECT ?, ?, ? FROM DUAL WHERE ")
            + TransactionGuard::Condition,
        {mark, what, key.isNull() ? QStringLiteral("") : key}));
}

std::optional<QString> Find(const QString& mark)
{
    const SqlResult row = KVDataModule->Year().run(
        QStringLiteral("SELECT cle FROM marque_enregistrement WHERE marque = ? LOCK IN SHARE MODE"), {mark});
    if (row.isEmpty())
        return std::nullopt;
    return row.text(QStringLiteral("cle"));
}

} // namespace SaveMark
