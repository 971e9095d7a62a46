/*
 * Splits students by the good-standing test and writes en_regle for each group in batched UPDATEs
 * of at most 500 students each.
 */
#include "fees/accounts/StandingsFromTest.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCEleve.h"
#include "platform/sql/SqlRunner.h"

namespace {

// Keeps every statement well below the server's limit on placeholders.
constexpr int studentsPerUpdate = 500;

void setStanding(const QStringList& matricules, const QString& enRegle)
{
    // Example: 1200 students give chunks of 500, 500 and 200; an empty list runs no statement.
    for (qsizetype first = 0; first < matricules.size(); first += studentsPerUpdate) {
        const QStringList chunk = matricules.mid(first, studentsPerUpdate);
        // The standing fills the SET placeholder, so it comes first, followed by one value per
        // matricule in the chunk.
        QVariantList values{enRegle};
        for (const QString& matricule : chunk)
            values.append(matricule);
        KVDataModule->Year().run(QStringLiteral("UPDATE eleve SET en_regle = ? WHERE mat IN (%1)")
                                     .arg(Placeholders(int(chunk.size()))),
                                 values);
    }
}

} // namespace

void SetStandingsFromTest(const QStringList& matricules, const QString& annee)
{
    QStringList enRegle;
    QStringList nonEnRegle;
    for (const QString& matricule : matricules)
        (TCEleve::IsEnRegle(matricule, annee) ? enRegle : nonEnRegle).append(matricule);
    setStanding(enRegle, QStringLiteral("1"));
    setStanding(nonEnRegle, QStringLiteral("0"));
}
