/*
 * Reads and writes the exam series of the year's database for the series list and its dialog.
 * Reads (List, NameTaken, CheckDelete) run their query directly. Each write goes through a
 * SaveCall whose GuardedWrite door must pass Enter before the statement runs: a non-missing name,
 * a name no other series holds and, for a rename, a row still as read. Delete hands CheckDelete to
 * DeleteUnlessRefused, so the refusal is computed again at deletion time rather than trusted from
 * the list.
 */
#include "shell/structure/ManageSerie.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/writes/RecordReferences.h"
#include "data/SchoolRecord.h"

SqlResult ManageSerie::List() const
{
    return KVDataModule->Year().run(QStringLiteral("SELECT num, nom FROM Series ORDER BY nom asc"));
}

bool ManageSerie::NameTaken(const QString& nom, int exceptNum) const
{
    // TakenByAnother compares nom with every row's name, leaving out the row whose num is
    // exceptNum; the default -1 leaves none out.
    const SqlResult series = KVDataModule->Year().run(QStringLiteral("SELECT num, nom FROM Series"));
    return TakenByAnother(series, QStringLiteral("num"), exceptNum, QStringLiteral("nom"), nom);
}

void ManageSerie::Create(const QString& nom) const
{
    SaveCall(Write::SeriesCreation, m_login).Run([&](GuardedWrite& door) {
        // The INSERT runs only once Enter has passed every check chained on the door.
        door.Named({nom}).Unique(QStringLiteral("nom"), nom).Enter();
        KVDataModule->Year().run(QStringLiteral("INSERT INTO Series (nom) value(?)"), {nom});
    });
}

RecordAsRead ManageSerie::Read(int num)
{
    return RecordAsRead::Read(SchoolRecord::Series(num), {QStringLiteral("nom")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("cette série")));
}

void ManageSerie::Modify(const RecordAsRead& serie, const QString& nom) const
{
    SaveCall(Write::SeriesEdit, m_login).Run([&](GuardedWrite& door) {
        // Unique is given the series' own key so that keeping its current name is not taken as a
        // duplicate; Replacing compares the row with the one read.
        door.Named({nom})
            .Replacing(serie)
            .Unique(QStringLiteral("nom"), nom, serie.key())
            .Enter();
        KVDataModule->Year().run(QStringLiteral("UPDATE Series SET nom = ? where num = ?"), {nom, serie.key()});
    });
}

RecordAsRead ManageSerie::Listed(const SqlRow& row)
{
    // The record is built from the list row itself, so a deletion can tell that the series changed
    // after it was listed.
    return RecordAsRead::Listed(SchoolRecord::Series(row.value(QStringLiteral("num"))), {QStringLiteral("nom")},
                                QStringLiteral("cette série"), row);
}

QString ManageSerie::Delete(const RecordAsRead& listed) const
{
    const int num = listed.key().toInt();
    // Returns whatever DeleteUnlessRefused returns: CheckDelete's refusal when it has one, and the
    // DELETE runs only otherwise.
    return SaveCall(Write::SeriesDeletion, m_login)
        .DeleteUnlessRefused<QString>(listed, [&] { return CheckDelete(num); }, [&] {
        KVDataModule->Year().run(QStringLiteral("DELETE FROM SERIES where num = ?"), {num});
    });
}

QString ManageSerie::CheckDelete(int num) const
{
    // Exam links are checked first and get their own message; only a series no exam offers goes on
    // to the general reference check under the "series" name.
    const SqlResult links = KVDataModule->Year().run(
        QStringLiteral("SELECT num_serie FROM Examens_Series Where num_serie = ?"), {num});
    if (links.isEmpty())
        // Classes and candidacies name it too.
        return RecordReferences::StillNamed(QStringLiteral("series"), num, QStringLiteral("cette série"));
    return QStringLiteral("Impossible de supprimer cette série.\rIl existe des examens liés à cette série");
}
