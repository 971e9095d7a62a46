/*
 * Builds one RecordLock per kind of record forms edit: its table, its key column, the key given
 * and the message for a record another workstation deleted. Each function is one call of the local
 * helper, so a new kind needs only those four parts.
 */
#include "data/SchoolRecord.h"

namespace {

// The table and column names come from literals in this file; only the key comes from the caller.
RecordLock record(const char* table, const char* keyColumn, const QVariant& key, const QString& goneMessage)
{
    return {QLatin1String(table), QLatin1String(keyColumn), key, goneMessage};
}

} // namespace

// The second argument of DeletedElsewhere is true for every record whose name begins "Cette", and
// left out for the others.
RecordLock SchoolRecord::Language(const QVariant& id)
{
    return record("langue", "id", id, RecordLock::DeletedElsewhere(QStringLiteral("Cette langue"), true));
}

RecordLock SchoolRecord::Section(const QVariant& id)
{
    return record("section", "id", id, RecordLock::DeletedElsewhere(QStringLiteral("Cette section"), true));
}

// Levels, classes, users and students are keyed by a text column, the others by an id or num.
RecordLock SchoolRecord::Level(const QString& code)
{
    return record("niveau", "code", code, RecordLock::DeletedElsewhere(QStringLiteral("Ce niveau")));
}

RecordLock SchoolRecord::Class(const QString& code)
{
    return record("classe", "code", code, RecordLock::DeletedElsewhere(QStringLiteral("Cette classe"), true));
}

RecordLock SchoolRecord::Series(const QVariant& num)
{
    return record("series", "num", num, RecordLock::DeletedElsewhere(QStringLiteral("Cette série"), true));
}

RecordLock SchoolRecord::Exam(const QVariant& num)
{
    return record("examens", "num", num, RecordLock::DeletedElsewhere(QStringLiteral("Cet examen")));
}

RecordLock SchoolRecord::Room(const QVariant& id)
{
    return record("salle", "id", id, RecordLock::DeletedElsewhere(QStringLiteral("Cette salle"), true));
}

RecordLock SchoolRecord::Bank(const QVariant& id)
{
    return record("banque", "id", id, RecordLock::DeletedElsewhere(QStringLiteral("Cette banque"), true));
}

RecordLock SchoolRecord::Fee(const QVariant& id)
{
    return record("frais", "id", id, RecordLock::DeletedElsewhere(QStringLiteral("Ce frais")));
}

RecordLock SchoolRecord::User(const QString& login)
{
    return record("utilisateur", "login", login, RecordLock::DeletedElsewhere(QStringLiteral("Cet utilisateur")));
}

RecordLock SchoolRecord::ChargeCategory(const QVariant& id)
{
    return record("catcharge", "id", id,
                  RecordLock::DeletedElsewhere(QStringLiteral("Cette catégorie de charge"), true));
}

RecordLock SchoolRecord::Charge(const QVariant& id)
{
    return record("charge", "id", id, RecordLock::DeletedElsewhere(QStringLiteral("Cette charge"), true));
}

// The matricule is matched against the column mat.
RecordLock SchoolRecord::Student(const QString& matricule)
{
    return record("eleve", "mat", matricule, RecordLock::DeletedElsewhere(QStringLiteral("Cet élève")));
}

RecordLock SchoolRecord::ReductionReason(const QVariant& id)
{
    return record("motif_reduction", "id", id, RecordLock::DeletedElsewhere(QStringLiteral("Ce motif de réduction")));
}

// Student groups are keyed by id_groupeeleve rather than id.
RecordLock SchoolRecord::StudentGroup(const QVariant& id)
{
    return record("groupeeleve", "id_groupeeleve", id,
                  RecordLock::DeletedElsewhere(QStringLiteral("Ce groupe d'élèves")));
}
