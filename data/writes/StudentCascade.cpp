#include "data/writes/StudentCascade.h"

#include "data/KVDataModuleU.h"
#include "data/writes/RecordReferences.h"

namespace StudentCascade {

namespace {

// A student is a person (personne) enrolled in the year (eleve): every row
// naming him names his enrolment, which goes with the person.
const QString person = QStringLiteral("personne");
const QString student = QStringLiteral("eleve");

// The rows naming him that hold what he owes and paid.
const QStringList feeRows = {QStringLiteral("tranche_eleve"), QStringLiteral("reduction_frais"),
                             QStringLiteral("recu")};

} // namespace

void Delete(const QString& matricule)
{
    RecordReferences::TakeAlong(person, matricule);
    KVDataModule->Year().run(QStringLiteral("DELETE FROM personne WHERE mat = ?"), {matricule});
}

QStringList Tables()
{
    return RecordReferences::TakenAlongTables(person) + QStringList{person};
}

void DeleteFeeRows(const QString& matricule)
{
    RecordReferences::TakeAlong(student, matricule, feeRows);
}

QStringList FeeRowTables()
{
    return RecordReferences::TakenAlongTables(student, feeRows);
}

} // namespace StudentCascade
