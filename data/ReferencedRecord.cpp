/*
 * Builds, for each kind of record a save may name, the RecordLock giving its year-database table,
 * key column, key value and gone message. Callers then call Lock or LockShared on it.
 */
#include "data/ReferencedRecord.h"

namespace ReferencedRecord {

// Students are keyed by their matricule text, not by a number.
RecordLock Eleve(const QString& matricule)
{
    return {QStringLiteral("eleve"), QStringLiteral("mat"), matricule,
            RecordLock::DeletedElsewhere(QStringLiteral("Cet élève"))};
}

RecordLock Classe(const QString& code)
{
    // Feminine subject: "Cette classe n'existe plus : elle a été supprimée depuis un autre poste."
    return {QStringLiteral("classe"), QStringLiteral("code"), code,
            RecordLock::DeletedElsewhere(QStringLiteral("Cette classe"), true)};
}

RecordLock Banque(int id)
{
    return {QStringLiteral("banque"), QStringLiteral("id"), id,
            RecordLock::DeletedElsewhere(QStringLiteral("Cette banque"), true)};
}

RecordLock Charge(int id)
{
    return {QStringLiteral("charge"), QStringLiteral("id"), id,
            RecordLock::DeletedElsewhere(QStringLiteral("Cette charge"), true)};
}

RecordLock MotifReduction(int id)
{
    return {QStringLiteral("motif_reduction"), QStringLiteral("id"), id,
            RecordLock::DeletedElsewhere(QStringLiteral("Ce motif de réduction"))};
}

// Exams and series are keyed by num, not by id.
RecordLock Examen(int num)
{
    return {QStringLiteral("examens"), QStringLiteral("num"), num,
            RecordLock::DeletedElsewhere(QStringLiteral("Cet examen"))};
}

RecordLock Serie(int num)
{
    return {QStringLiteral("series"), QStringLiteral("num"), num,
            RecordLock::DeletedElsewhere(QStringLiteral("Cette série"), true)};
}

RecordLock GroupeEleve(int id)
{
    // This table's key column is id_groupeeleve.
    return {QStringLiteral("groupeeleve"), QStringLiteral("id_groupeeleve"), id,
            RecordLock::DeletedElsewhere(QStringLiteral("Ce groupe d'élèves"))};
}

RecordLock Frais(int id)
{
    // Masculine by default: "Ce frais n'existe plus : il a été supprimé depuis un autre poste."
    return {QStringLiteral("frais"), QStringLiteral("id"), id,
            RecordLock::DeletedElsewhere(QStringLiteral("Ce frais"))};
}

RecordLock Tranche(int id)
{
    return {QStringLiteral("tranche"), QStringLiteral("id"), id,
            RecordLock::DeletedElsewhere(QStringLiteral("Cette tranche"), true)};
}

} // namespace ReferencedRecord
