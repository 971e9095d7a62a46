#include "dataset/DatasetInventory.h"
#include "data/KVDataModuleU.h"

#include <QStringList>

const QStringList& DatasetInventory::Tables()
{
    static const QStringList tables{
        "langue", "section", "niveau", "classe", "banque", "parametres", "frais", "tranche", "frais_niveau",
        "motif_reduction", "utilisateur", "droits", "auth_frais", "personne", "eleve", "tranche_eleve", "reduction_frais",
        "recu", "recu_frais", "versement", "compteur_recu", "journal",
        "catcharge", "charge", "depense", "lignedepense",
    };
    return tables;
}

// The table names come from the fixed list above, never from input.
QList<std::pair<QString, qint64>> DatasetInventory::RowCounts()
{
    QList<std::pair<QString, qint64>> counts;
    for (const QString& table : Tables())
        counts.append({table, KVDataModule->Year()
                                  .run(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table))
                                  .value("n")
                                  .toLongLong()});
    return counts;
}

// CHECKSUM TABLE also reads the generated columns behind the unique keys, and
// reads a virtual one differently from one load to the next: the fingerprint
// hashes the stored columns alone, each row as one quoted line.
QString DatasetInventory::Fingerprint()
{
    QStringList parts;
    for (const QString& table : Tables()) {
        const QVariantList columns = KVDataModule->Year()
                                         .run(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                                             "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                                                             "AND IS_GENERATED = 'NEVER' ORDER BY ORDINAL_POSITION"),
                                              {table})
                                         .column("COLUMN_NAME");
        QStringList quoted;
        for (const QVariant& column : columns)
            quoted.append(QStringLiteral("QUOTE(`%1`)").arg(column.toString()));
        const SqlResult sums = KVDataModule->Year().run(
            QStringLiteral("SELECT COUNT(*) AS n, COALESCE(SUM(CRC32(CONCAT_WS(',', %1))), 0) AS s FROM %2")
                .arg(quoted.join(QStringLiteral(", ")), table));
        parts.append(sums.text(0, "n") + QLatin1Char(':') + sums.text(0, "s"));
    }
    return parts.join(QLatin1Char('-'));
}
