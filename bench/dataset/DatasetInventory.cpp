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

QString DatasetInventory::Fingerprint()
{
    const SqlResult sums = KVDataModule->Year().run(QStringLiteral("CHECKSUM TABLE ") + Tables().join(QStringLiteral(", ")));
    QStringList parts;
    for (int row = 0; row < sums.size(); ++row)
        parts.append(sums.text(row, "Checksum"));
    return parts.join(QLatin1Char('-'));
}
