/*
 * Reads and writes the year's exams and their series links in examens_series. Series arrive as
 * names: namingSeries turns each name into its number and locks that series on the guard before
 * Enter. A missing name therefore throws before anything is written. Create and Modify write the
 * exam row and then the links through linkSeries. Modify first clears the old links. Read includes
 * the linked series numbers, so a link change made elsewhere counts as a change of the exam, and
 * Delete re-runs CheckDelete inside the save.
 */
#include "shell/structure/ManageExamen.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/writes/RecordReferences.h"
#include "data/SchoolRecord.h"
#include "platform/sql/AppError.h"

namespace {

// The lookup is by exact name. No row means the series was deleted or renamed since it was listed,
// and the AppError stops the save before Enter.
int seriesNumber(const QString& nom)
{
    const SqlResult rows = KVDataModule->Year().run(QStringLiteral("SELECT num FROM Series WHERE nom = ?"), {nom});
    if (rows.isEmpty())
        // Deleted (or renamed) since the list showed it.
        throw AppError(SchoolRecord::Series(QVariant()).goneMessage);
    return rows.value("num").toInt();
}

// The series the exam will offer, named by its save: whoever deletes one of
// them now waits until we end, and one deleted before refuses the save.
QList<int> namingSeries(GuardedWrite& guard, const QStringList& series)
{
    QList<int> numbers;
    for (const QString& nom : series) {
        // Each number is named on the guard as soon as it is found, so every series the exam will
        // offer is locked before Enter.
        numbers << seriesNumber(nom);
        guard.Naming(SchoolRecord::Series(numbers.last()));
    }
    return numbers;
}

void linkSeries(int num, const QList<int>& series)
{
    // An empty list writes nothing; a VALUES clause with no rows would not be valid SQL.
    if (series.isEmpty())
        return;
    // One insert carries every link, e.g. exam 7 with series 2 and 5 gives "VALUES(?, ?),(?, ?)"
    // bound to 7, 2, 7, 5.
    QStringList rows;
    QVariantList values;
    for (int serie : series) {
        rows << QStringLiteral("(?, ?)");
        values << num << serie;
    }
    KVDataModule->Year().run(QStringLiteral("INSERT INTO examens_series (num_examen, num_serie) VALUES")
                                 + rows.join(QLatin1Char(',')),
                             values);
}

} // namespace

SqlResult ManageExamen::List() const
{
    return KVDataModule->Year().run(QStringLiteral("SELECT num, nom FROM examens ORDER BY nom ASC"));
}

QStringList ManageExamen::SeriesOf(int num) const
{
    // The series names come through a join of the link table with Series, one per linked series.
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT nom FROM Examens_Series E, Series S Where E.num_serie = S.num\n"
                       "AND E.num_examen = ?"),
        {num});
    QStringList names;
    for (const QVariant& nom : rows.column(QStringLiteral("nom")))
        names << nom.toString();
    return names;
}

bool ManageExamen::NameTaken(const QString& nom, int exceptNum) const
{
    const SqlResult exams = KVDataModule->Year().run(QStringLiteral("SELECT num, nom FROM Examens"));
    // exceptNum skips the exam being modified, so it may keep its own name.
    return TakenByAnother(exams, QStringLiteral("num"), exceptNum, QStringLiteral("nom"), nom);
}

RecordAsRead ManageExamen::Read(int num)
{
    // The series it offers, as one column: another workstation changing them
    // changes the exam as read.
    return RecordAsRead::Read(SchoolRecord::Exam(num),
                              {QStringLiteral("nom"),
                               QStringLiteral("(SELECT GROUP_CONCAT(ES.num_serie ORDER BY ES.num_serie) "
                                              "FROM examens_series ES WHERE ES.num_examen = examens.num)")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("cet examen")));
}

// Returns the new exam's number from the insert's lastInsertId; the links are written after the
// insert so that they can carry that number.
int ManageExamen::Create(const QString& nom, const QStringList& series) const
{
    int saved = -1;
    SaveCall(Write::ExamCreation, m_login).Run([&](GuardedWrite& guard) {
        guard.Named({nom}).Unique(QStringLiteral("nom"), nom);
        const QList<int> numbers = namingSeries(guard, series);
        guard.Enter();
        saved = KVDataModule->Year().run(QStringLiteral("INSERT INTO Examens (nom) value(?)"), {nom}).lastInsertId.toInt();
        linkSeries(saved, numbers);
    });
    return saved;
}

void ManageExamen::Modify(const RecordAsRead& examen, const QString& nom, const QStringList& series) const
{
    const int num = examen.key().toInt();
    SaveCall(Write::ExamEdit, m_login).Run([&](GuardedWrite& guard) {
        guard.Named({nom}).Replacing(examen).Unique(QStringLiteral("nom"), nom, num);
        const QList<int> numbers = namingSeries(guard, series);
        guard.Enter();
        // The links are replaced whole: old rows are deleted, then the new list is inserted, so an
        // empty list leaves the exam with no series.
        KVDataModule->Year().run(QStringLiteral("UPDATE Examens SET nom = ? where num = ?"), {nom, num});
        KVDataModule->Year().run(QStringLiteral("DELETE FROM Examens_Series WHERE num_examen= ?"), {num});
        linkSeries(num, numbers);
    });
}

QString ManageExamen::CheckDelete(int num) const
{
    // Any level linked to the exam refuses with a fixed message; only without one are the other
    // references checked through StillNamed.
    const SqlResult levels
        = KVDataModule->Year().run(QStringLiteral("SELECT code FROM niveau Where examen = ?"), {num});
    if (levels.isEmpty())
        // The candidacies name it too: deleting it would leave their students
        // candidates of nothing, and off every other exam's sheet.
        return RecordReferences::StillNamed(QStringLiteral("examens"), num, QStringLiteral("cet examen"));
    return QStringLiteral("Impossible de supprimer cet examen.\rIl existe des niveaux liés à cet examen");
}

RecordAsRead ManageExamen::Listed(const SqlRow& row)
{
    return RecordAsRead::Listed(SchoolRecord::Exam(row.value(QStringLiteral("num"))), {QStringLiteral("nom")},
                                QStringLiteral("cet examen"), row);
}

QString ManageExamen::Delete(const RecordAsRead& listed) const
{
    const int num = listed.key().toInt();
    // CheckDelete is asked again inside the save, so a level linked since listing still refuses;
    // the exam row and its series links are removed in the same call.
    return SaveCall(Write::ExamDeletion, m_login)
        .DeleteUnlessRefused<QString>(listed, [&] { return CheckDelete(num); }, [&] {
        KVDataModule->Year().run(QStringLiteral("DELETE FROM examens where num = ?"), {num});
        KVDataModule->Year().run(QStringLiteral("DELETE FROM examens_series WHERE num_examen = ?"), {num});
    });
}
