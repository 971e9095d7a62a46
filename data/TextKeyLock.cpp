#include "data/TextKeyLock.h"

#include "data/KVDataModuleU.h"
#include "data/TransactionGuard.h"

#include <algorithm>

namespace {

// Save marks begin with '~': a key never meets one.
const QString keyRow = QStringLiteral("CONCAT('=', LEFT(?, 19))");

// Keys locked by one statement: a class list's worth.
constexpr int keysPerStatement = 500;

void lockBatch(const QStringList& keys)
{
    const SqlRunner year = KVDataModule->Year();
    const QVariantList values(keys.cbegin(), keys.cend());
    QStringList rows;
    for (qsizetype i = 0; i < keys.size(); ++i)
        rows.append(QStringLiteral("SELECT ? AS cle"));
    // Two keys alike in their first 19 characters are one row: the second is
    // let go (IGNORE) once the first is written.
    TransactionGuard::RequireWritten(year.run(
        QStringLiteral("INSERT IGNORE INTO marque_enregistrement (marque, objet) "
                       "SELECT CONCAT('=', LEFT(K.cle, 19)), 'verrou' FROM (%1) K WHERE %2 ORDER BY 1")
            .arg(rows.join(QStringLiteral(" UNION ALL ")), TransactionGuard::Condition),
        values));
    QStringList marks;
    for (qsizetype i = 0; i < keys.size(); ++i)
        marks.append(keyRow);
    year.run(QStringLiteral("DELETE FROM marque_enregistrement WHERE marque IN (%1)")
                 .arg(marks.join(QStringLiteral(", "))),
             values);
}

} // namespace

void LockTextKey(const QString& key)
{
    LockTextKeys({key});
}

void LockTextKeys(QStringList keys)
{
    for (QString& key : keys)
        key = key.toCaseFolded();
    keys.removeDuplicates();
    std::sort(keys.begin(), keys.end());
    for (qsizetype first = 0; first < keys.size(); first += keysPerStatement)
        lockBatch(keys.mid(first, keysPerStatement));
}
