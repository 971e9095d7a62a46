/*
 * Lists and writes the year's classe table for the classes form. List puts the shared select
 * (listColumns), an optional filter for the criterion, and the ordering from classOrderLine into
 * one query. Add and Modify run in a SaveCall. Their GuardedWrite checks the code and label and
 * locks the class's level, language and series through namingRecords before Enter lets the
 * statement run. Delete re-checks students and remaining references inside the save, then removes
 * the rows that go with the class, the class row and its class-scope matricule formats, and writes
 * the journal.
 */
#include "shell/structure/ManageClasse.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/RecordReferences.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/ListOrder.h"
#include "data/RecordLock.h"
#include "data/SchoolRecord.h"
#include "data/entities/UniteCParamMatricule.h"
#include "platform/sql/SqlRunner.h"

// The only column names SqlSortColumn may turn a user's sort choice into.
const QStringList ManageClasse::SortColumns
    = {QStringLiteral("code"), QStringLiteral("lib"), QStringLiteral("niv")};

namespace {

// Inner joins on niveau and langue drop any class whose level or language row is missing. Room,
// exam, series and head teacher are left joins. enseignant is empty without a head teacher,
// otherwise "mat -- nom pnom". N.ordre is selected so the ordering can use it, and the trailing
// newline lets a filter follow.
const QString listColumns = QStringLiteral(
    "SELECT C.code, C.lib, C.niv, N.ordre, N.nom AS nom_niveau,\n"
    "L.id AS id_langue, L.code AS code_langue, L.libelle AS libelle_langue,\n"
    "IF(C.prof_titulaire IS NULL, '',\n"
    "CONCAT(prof_titulaire,' -- ', (SELECT PP.nom FROM personne PP where PP.mat = C.prof_titulaire),\n"
    " ' ', (select PP.pnom from personne PP where PP.mat = C.prof_titulaire))) AS enseignant,\n"
    "C.min_coefficient, C.prof_titulaire, C.serie, S.num as numero_serie, S.nom AS nom_serie, "
    "X.num as numero_examen, X.nom as nom_examen, SS.nom AS nom_salle\n"
    "FROM classe C INNER JOIN niveau N ON N.code = C.niv INNER JOIN langue L ON L.id = C.id_langue\n"
    "LEFT JOIN Salle SS ON SS.id = C.id_salle LEFT JOIN examens X ON X.num = N.examen\n"
    "LEFT JOIN personnel E ON E.mat = C.prof_titulaire LEFT JOIN series S ON S.num = C.serie \n");

// With no sort chosen, classes follow their level's order, then code, then label. A chosen column
// is sorted in the chosen direction, then breaks ties on code and level order, e.g. "lib" gives
// "ORDER BY lib <dir>, code ASC, ordre ASC".
QString classOrderLine(const QString& trich, const QString& trisens)
{
    if (trich.isEmpty())
        return QStringLiteral("ORDER BY ordre ASC, code ASC, lib ASC");
    const QString column = SqlSortColumn(trich, ManageClasse::SortColumns);
    const QString head = QStringLiteral("ORDER BY %1 %2").arg(column, SqlSortDirection(trisens));
    if (column == QLatin1String("code"))
        return head + QStringLiteral(", ordre ASC");
    return head + QStringLiteral(", code ASC, ordre ASC ");
}

// Every class with all its columns, for the in-memory duplicate checks below.
SqlResult allClasses()
{
    return KVDataModule->Year().run(QStringLiteral("SELECT * FROM classe"));
}

QVariant serieValue(const QVariant& serie)
{
    // A null series becomes a null of int type, so the bound serie parameter is written as NULL.
    return serie.isNull() ? QVariant(QMetaType::fromType<int>()) : serie;
}

// The records a class names: whoever deletes one of them now waits until we
// end, and one deleted before we locked it refuses the save.
GuardedWrite& namingRecords(GuardedWrite& guard, const QString& niv, int idLangue, const QVariant& serie)
{
    // Level and language are always named; a series only when one is given, since a class may have
    // none.
    guard.Naming(SchoolRecord::Level(niv)).Naming(SchoolRecord::Language(idLangue));
    if (!serie.isNull())
        guard.Naming(SchoolRecord::Series(serie));
    return guard;
}

} // namespace

ManageClasse::ManageClasse(QString login) : m_login(std::move(login)) {}

SqlResult ManageClasse::List(Critere critere, const QString& text, const QString& codeNiveau,
                             const QString& trich, const QString& trisens) const
{
    QString filter;
    QVariantList values;
    // With Niveau, an exact level code filters and the text is ignored; an empty level code adds
    // no filter.
    if (critere == Critere::Niveau) {
        if (!codeNiveau.isEmpty()) {
            filter = QStringLiteral("WHERE N.code = ?\n");
            values << codeNiveau;
        }
    } else if (!text.isEmpty()) {
        // Escaping keeps % and _ in the typed text literal, and the trailing % makes a prefix
        // search, e.g. "6E" becomes "6E%".
        const QString startsWith = EscapeLikePattern(text) + QLatin1Char('%');
        if (critere == Critere::Code) {
            filter = QStringLiteral("WHERE UPPER(C.code) LIKE ?\n");
            values << startsWith;
        } else if (text.size() >= WholeLabelLength) {
            filter = QStringLiteral("WHERE UPPER(C.lib) = ?\n");
            values << text;
        } else {
            filter = QStringLiteral("WHERE UPPER(C.lib) LIKE ?\n");
            values << startsWith;
        }
    }
    return KVDataModule->Year().run(listColumns + filter + classOrderLine(trich, trisens), values);
}

bool ManageClasse::CodeOrLabelTaken(const QString& code, const QString& lib) const
{
    // A new class has no own row to skip, so every code and label counts against it.
    const SqlResult classes = allClasses();
    QStringList labels;
    QStringList codes;
    for (int row = 0; row < classes.size(); ++row) {
        labels << classes.text(row, "lib");
        codes << classes.text(row, "code");
    }
    return AnySameName(labels, lib) || AnySameName(codes, code);
}

bool ManageClasse::LabelTakenByOther(const QString& code, const QString& lib) const
{
    // The row with this code is skipped, so a class may keep its own label.
    return TakenByAnother(allClasses(), QStringLiteral("code"), code, QStringLiteral("lib"), lib);
}

void ManageClasse::Add(const QString& code, const QString& lib, const QString& niv, int idLangue,
                       const QVariant& serie) const
{
    SaveCall(Write::ClassCreation, m_login).Run([&](GuardedWrite& guard) {
        // The code and label are checked as typed, while the insert below stores them trimmed.
        guard.Coded({code}).Named({lib}).Unique(QStringLiteral("code"), code).Unique(QStringLiteral("lib"), lib);
        namingRecords(guard, niv, idLangue, serie).Enter();
        KVDataModule->Year().run(
            QStringLiteral("INSERT INTO classe (code, lib, niv, id_langue, serie) "
                           "VALUES(:code,:lib,:niv, :id_langue, :serie)"),
            QVariantMap{{QStringLiteral("code"), code.trimmed()},
                        {QStringLiteral("lib"), lib.trimmed()},
                        {QStringLiteral("niv"), niv},
                        {QStringLiteral("id_langue"), idLangue},
                        {QStringLiteral("serie"), serieValue(serie)}});
        JournalWriter::UpdateJournal(m_login, QStringLiteral("Ajout de la classe ") + code,
                                     QStringLiteral("Ajout"), Domaine);
    });
}

RecordAsRead ManageClasse::Read(const QString& code)
{
    return RecordAsRead::Read(SchoolRecord::Class(code),
                              {QStringLiteral("lib"), QStringLiteral("niv"), QStringLiteral("id_langue"),
                               QStringLiteral("serie")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("cette classe")));
}

void ManageClasse::Modify(const RecordAsRead& classe, const QString& lib, const QString& niv, int idLangue,
                          const QVariant& serie) const
{
    // The code is the key and never changes here; only label, level, language and series are
    // written.
    const QString code = classe.key().toString();
    SaveCall(Write::ClassEdit, m_login).Run([&](GuardedWrite& guard) {
        guard.Named({lib}).Unique(QStringLiteral("lib"), lib, code);
        // Replacing refuses a class changed or gone since Read, and the records it names are
        // locked before Enter.
        namingRecords(guard.Replacing(classe), niv, idLangue, serie).Enter();
        KVDataModule->Year().run(
            QStringLiteral("UPDATE classe SET lib = :lib, niv = :niv, id_langue = :id_langue, "
                           "serie = :serie\nWHERE code = :code"),
            QVariantMap{{QStringLiteral("lib"), lib},
                        {QStringLiteral("niv"), niv},
                        {QStringLiteral("id_langue"), idLangue},
                        {QStringLiteral("serie"), serieValue(serie)},
                        {QStringLiteral("code"), code}});
        JournalWriter::UpdateJournal(m_login, QStringLiteral("Modification de la classe ") + code,
                                     QStringLiteral("Modification"), Domaine);
    });
}

bool ManageClasse::HasStudents(const QString& code) const
{
    // LIMIT 1: one enrolled student is enough to refuse a deletion.
    return !KVDataModule->Year()
                .run(QStringLiteral("SELECT idclasse FROM eleve WHERE idclasse=:code LIMIT 1"),
                     QVariantMap{{QStringLiteral("code"), code}})
                .isEmpty();
}

RecordAsRead ManageClasse::Listed(const SqlRow& row)
{
    // prof_titulaire is kept as well, so a head-teacher change since listing also counts as a
    // change at deletion.
    return RecordAsRead::Listed(SchoolRecord::Class(row.value(QStringLiteral("code")).toString()),
                                {QStringLiteral("lib"), QStringLiteral("niv"), QStringLiteral("id_langue"),
                                 QStringLiteral("serie"), QStringLiteral("prof_titulaire")},
                                QStringLiteral("cette classe"), row);
}

QString ManageClasse::Delete(const RecordAsRead& listed) const
{
    const QString code = listed.key().toString();
    // Rows naming the class other than its students go with it (its lessons,
    // subjects, homework settings and their tests, matricule format) or keep
    // its code (marks of past terms); marks entered for one of its tests
    // keep it.
    return SaveCall(Write::ClassDeletion, m_login)
        .DeleteUnlessRefused<QString>(
            listed,
            [&] {
                // Enrolled students are checked first and give StudentsEnrolledMessage; only
                // without them is StillNamed asked for the other references.
                return HasStudents(code)
                           ? StudentsEnrolledMessage
                           : RecordReferences::StillNamed(QStringLiteral("classe"), code, QStringLiteral("cette classe"));
            },
            [&] {
                // The rows that go with the class are removed before the class row itself, and its
                // class-scope matricule formats after it, all in the same save.
                RecordReferences::TakeAlong(QStringLiteral("classe"), code);
                const QVariantMap classe{{QStringLiteral("code_classe"), code}};
                KVDataModule->Year().run(QStringLiteral("DELETE FROM classe WHERE code = :code_classe"), classe);
                TCParamMatricule::DeleteOfScope(TCParamMatricule::ClassScope, code);
                JournalWriter::UpdateJournal(m_login, QStringLiteral("Suppression de la classe ") + code,
                                             QStringLiteral("Suppression"), Domaine);
            });
}
