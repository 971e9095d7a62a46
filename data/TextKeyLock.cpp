#include "data/TextKeyLock.h"

#include "data/KVDataModuleU.h"
#include "data/TransactionGuard.h"

namespace {

// Save marks begin with '~': a key never meets one.
const QString keyRow = QStringLiteral("CONCAT('=', LEFT(?, 19))");

} // namespace

void LockTextKey(const QString& key)
{
    const SqlRunner year = KVDataModule->Year();
    TransactionGuard::RequireWritten(year.run(
        QStringLiteral("INSERT INTO marque_enregistrement (marque, objet) SELECT %1, 'verrou' FROM DUAL WHERE ")
                .arg(keyRow)
            + TransactionGuard::Condition,
        {key}));
    year.run(QStringLiteral("DELETE FROM marque_enregistrement WHERE marque = %1").arg(keyRow), {key});
}
