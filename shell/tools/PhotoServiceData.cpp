/*
 * Reads the classes and the students from the year connection with two fixed queries, both sorted
 * by level order and then by class code. Each public method runs its queries again through year(),
 * so the files or the body match the database at the moment of the call. WriteFiles stages the two
 * JSON-lines files and gives them their names only at publish, while RequestBody joins two JSON
 * arrays into one object.
 */
#include "shell/tools/PhotoServiceData.h"
#include "data/ui/DataSetExport.h"
#include "data/KVDataModuleU.h"
#include "platform/files/StagedFiles.h"
#include "platform/sql/SqlRunner.h"

#include <QDir>

namespace {

// Classes come out by the levels' ordre, then by code, and the inner join leaves out any class
// whose niv matches no niveau row.
const QString ClassesQuery = QStringLiteral(
    "SELECT c.code AS code,\tc.lib AS nom\n"
    "FROM classe c INNER JOIN niveau n ON n.code = c.niv\n"
    "ORDER BY n.ordre ASC, c.code ASC");

// The birth date is written by the server, so that it reads the same on
// every workstation.
const QString StudentsQuery = QStringLiteral(
    "select E.mat as matricule, P.nom as nom,\n"
    "P.pnom as prenom, date_format(E.dnais, '%d/%m/%Y') as date_naissance,\n"
    "E.lnais AS lieu_naissance, E.sexe as sexe,\n"
    "E.idclasse as classe, E.en_regle as en_regle\n"
    "FROM eleve E inner join personne P on P.mat = E.mat\n"
    "inner join classe C on C.code = E.idclasse\n"
    "inner join niveau N on N.code = C.niv\n"
    "order by n.ordre asc, c.code asc, P.nom asc, P.pnom asc");

// Each call builds a new runner on the shared year connection, and nothing is kept between
// queries.
SqlRunner year()
{
    return SqlRunner(TKVDataModule::KVSQLConnection);
}

} // namespace

SqlResult PhotoServiceData::Classes() const
{
    return year().run(ClassesQuery);
}

SqlResult PhotoServiceData::Students() const
{
    return year().run(StudentsQuery);
}

void PhotoServiceData::WriteFiles(const QString& folder) const
{
    const QDir dir(folder);
    // The service reads the two lists together: both are replaced, or neither.
    StagedFiles lists;
    lists.write(dir.filePath(QStringLiteral("classes.json")), DataSetToJSONLines(Classes()));
    lists.write(dir.filePath(QStringLiteral("students.json")), DataSetToJSONLines(Students()));
    // Until this call, neither list has its final name in the folder.
    lists.publish();
}

QByteArray PhotoServiceData::RequestBody() const
{
    QString classes;
    DataSetToJSONArray(Classes(), classes);
    QString students;
    DataSetToJSONArray(Students(), students);
    // The arrays are spliced in as text, so the body reads {"classes":[...], "students":[...]}
    // with a space after the comma, and it is converted to UTF-8 once at the end.
    return (QStringLiteral("{\"classes\":") + classes + QStringLiteral(", \"students\":") + students
            + u'}')
        .toUtf8();
}
