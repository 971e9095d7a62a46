/*
 * Builds and runs the SQL behind the student consultation list and its commands, all on the year
 * database. A Filtre becomes a WHERE clause through statusCondition and selection, with the bound
 * values collected in the same order as the text's placeholders. Liste reads the whole list sorted
 * by ClesDeTri, while Suite hands the same selection and keys to ListPieces so that only the piece
 * after the rows already read is fetched. Statistiques counts students by status and class and
 * formats the two head-count lines. Suspendre, Reactiver and Supprimer each run one SaveCall write
 * whose guard checks the student is still as the list showed him before anything is changed.
 */
#include "students/record/ConsultationEleves.h"

#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/LostReplyOutcome.h"
#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/StudentCascade.h"
#include "data/writes/StudentAsListed.h"
#include "platform/report/ReportMask.h"
#include "platform/sql/ListPieces.h"

#include <QHash>


namespace {

struct Condition {
    QString sql;
    QVariantList values;
};

// Maps the form's status item to a condition and its values. Tous accepts either standing flag,
// Reguliers and Irreguliers test en_regle, Suspendus tests exclu '2' and Exclus tests exclu '1'.
// Actifs, and any value outside the enum, fall to exclu '0'.
Condition statusCondition(int regularite)
{
    switch (regularite) {
    case ConsultationEleves::Tous:
        return {QStringLiteral("(E.en_regle = ? OR E.en_regle = ?)"), {QStringLiteral("1"), QStringLiteral("0")}};
    case ConsultationEleves::Reguliers:
        return {QStringLiteral("E.en_regle = ?"), {QStringLiteral("1")}};
    case ConsultationEleves::Irreguliers:
        return {QStringLiteral("E.en_regle = ?"), {QStringLiteral("0")}};
    case ConsultationEleves::Suspendus:
        return {QStringLiteral("E.exclu = ?"), {QStringLiteral("2")}};
    case ConsultationEleves::Exclus:
        return {QStringLiteral("E.exclu = ?"), {QStringLiteral("1")}};
    default:
        return {QStringLiteral("E.exclu = ?"), {QStringLiteral("0")}};
    }
}

QString likeAnywhere(const QString& text)
{
    // The pattern matches the text anywhere. The text is compared in upper case against UPPER(...)
    // columns, so case is ignored: " dia " is searched as %DIA%, with LIKE's own characters passed
    // through EscapeLikePattern first.
    return QLatin1Char('%') + EscapeLikePattern(text.trimmed().toUpper()) + QLatin1Char('%');
}

// Every query of this file goes through the year database of KVDataModule.
SqlResult run(const QString& sql, const QVariantList& values = {})
{
    return KVDataModule->Year().run(sql, values);
}

} // namespace

const QStringList& ConsultationEleves::ColonnesTriables()
{
    // "P.mat" is accepted beside "mat"; sortKey treats both as the matricule column.
    static const QStringList columns = {
        QStringLiteral("mat"),   QStringLiteral("nomp"),     QStringLiteral("nom"),
        QStringLiteral("pnom"),  QStringLiteral("dnais"),    QStringLiteral("lnais"),
        QStringLiteral("sexe"),  QStringLiteral("exclu"),    QStringLiteral("classe"),
        QStringLiteral("code_niveau"), QStringLiteral("en_regle"), QStringLiteral("redoublant"),
        QStringLiteral("P.mat")};
    return columns;
}

namespace {

const QString NomPrenom = QStringLiteral("TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))");
const QString EnRegle = QStringLiteral("IF(E.en_regle = '1', 'Oui', 'Non')");
const QString Redoublant = QStringLiteral("IF(E.redoublant = '1', 'Oui', 'Non')");

// What a sortable column sorts on: its expression and the column of the rows
// that holds its value (the texts "Oui" and "Non" as listed, not the flags).
SortKey sortKey(const QString& column, bool descending)
{
    static const QHash<QString, QString> expressions = {
        {QStringLiteral("mat"), QStringLiteral("P.mat")},        {QStringLiteral("nomp"), NomPrenom},
        {QStringLiteral("nom"), QStringLiteral("P.nom")},        {QStringLiteral("pnom"), QStringLiteral("P.pnom")},
        {QStringLiteral("dnais"), QStringLiteral("E.dnais")},    {QStringLiteral("lnais"), QStringLiteral("E.lnais")},
        {QStringLiteral("sexe"), QStringLiteral("E.sexe")},      {QStringLiteral("exclu"), QStringLiteral("E.exclu")},
        {QStringLiteral("classe"), QStringLiteral("C.code")},    {QStringLiteral("code_niveau"), QStringLiteral("N.code")},
        {QStringLiteral("en_regle"), EnRegle},                   {QStringLiteral("redoublant"), Redoublant},
    };
    // Folding "P.mat" into "mat" gives the key the column name mat, which ClesDeTri compares
    // against when it decides whether to append the matricule.
    const QString field = column == QLatin1String("P.mat") ? QStringLiteral("mat") : column;
    return {expressions.value(field), field, descending};
}

// The persons lead the join, read in the order of their key on the name or
// the matricule, while nothing narrows the list to a few students: a piece
// then stops at its last row instead of sorting the year. A class, a level
// or a rare status is read from the students' side and sorted.
bool personsLead(const ConsultationEleves::Filtre& filtre)
{
    using C = ConsultationEleves;
    // Suspendus and Exclus are left out. Reading persons in key order would scan many rows for
    // each of the few such students a piece needs.
    const bool most = filtre.Regularite == C::Actifs || filtre.Regularite == C::Tous
                      || filtre.Regularite == C::Reguliers || filtre.Regularite == C::Irreguliers;
    return most && filtre.CodeClasse.isEmpty() && filtre.CodeNiveau.isEmpty();
}

} // namespace

// The column asked, then the name and the matricule, which no two students
// share; the column and direction are checked against fixed lists: they
// become part of the statement's text.
QList<SortKey> ConsultationEleves::ClesDeTri(const QString& trich, const QString& trisens)
{
    // An unknown column falls back to the name. Any direction other than DESC, in any case, is
    // ascending.
    const QString column = ColonnesTriables().contains(trich) ? trich : QStringLiteral("nom");
    const bool descending = trisens.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    QList<SortKey> keys{sortKey(column, descending)};
    // The name and the matricule are appended only when not already first. Traced: classe desc
    // gives classe desc, nom, mat; nom gives nom, mat; mat or P.mat gives mat, nom, since the
    // first check appends nom and the second sees mat already first.
    if (keys.first().column != QLatin1String("nom"))
        keys.append(sortKey(QStringLiteral("nom"), false));
    if (keys.first().column != QLatin1String("mat"))
        keys.append(sortKey(QStringLiteral("mat"), false));
    return keys;
}

QString ConsultationEleves::selection(const Filtre& filtre, QVariantList& values, bool personsFirst)
{
    const Condition status = statusCondition(filtre.Regularite);
    // STRAIGHT_JOIN makes MySQL read personne before eleve, as personsLead asks. The plain join
    // leaves the order to the server.
    const QString from = personsFirst
                             ? QStringLiteral("FROM personne P STRAIGHT_JOIN eleve E ON P.mat = E.mat\r\n")
                             : QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat\r\n");
    // The status condition always follows WHERE, so each later filter can start with AND.
    QString sql = QStringLiteral(
        "SELECT P.mat, %1 AS nomp,\r\n"
        "P.nom, P.pnom, E.dnais, E.lnais, E.sexe, E.exclu, C.code AS classe, N.code AS code_niveau,\r\n"
        " %2 AS en_regle, %3 AS redoublant\r\n"
        "%4"
        "INNER JOIN classe C ON C.code = E.idclasse\r\n"
        "INNER JOIN niveau N ON N.code = C.niv\r\n"
        "WHERE  ").arg(NomPrenom, EnRegle, Redoublant, from) + status.sql;
    // Values follow the order of the ? marks: the status first, then the class or level, the name
    // and the matricule.
    values.append(status.values);
    // A class takes the place of the level, whose code is then not used.
    if (!filtre.CodeClasse.isEmpty()) {
        sql += QStringLiteral("\r\nAND C.code = ?");
        values.append(filtre.CodeClasse);
    } else if (!filtre.CodeNiveau.isEmpty()) {
        sql += QStringLiteral("\r\nAND N.code = ?");
        values.append(filtre.CodeNiveau);
    }
    if (!filtre.NomPrenom.trimmed().isEmpty()) {
        sql += QStringLiteral("\r\nAND UPPER(%1) LIKE ?").arg(NomPrenom);
        values.append(likeAnywhere(filtre.NomPrenom));
    }
    if (!filtre.Matricule.trimmed().isEmpty()) {
        sql += QStringLiteral("\r\nAND UPPER(P.mat) LIKE ?");
        values.append(likeAnywhere(filtre.Matricule));
    }
    return sql;
}

SqlResult ConsultationEleves::Liste(const Filtre& filtre)
{
    QVariantList values;
    // Liste always reads from the students' side and fetches every matching row at once.
    const QString sql = selection(filtre, values, false) + QStringLiteral("\r\n")
                        + ListPieces::OrderBy(ClesDeTri(filtre.Trich, filtre.Trisens));
    return run(sql, values);
}

ListPiece ConsultationEleves::Suite(const Filtre& filtre, const SqlResult& lues, int limite)
{
    // The builder ignores its flag and picks the join order from the filter, so every piece of the
    // same filter reads the tables the same way.
    const ListPieces pieces(
        KVDataModule->Year(),
        [&filtre](QVariantList& values, bool) { return selection(filtre, values, personsLead(filtre)); },
        ClesDeTri(filtre.Trich, filtre.Trisens));
    return pieces.After(lues, limite);
}

QStringList ConsultationEleves::Statistiques(int regularite, const QString& codeClasse)
{
    QStringList conditions;
    QVariantList values;
    // Tous adds no condition here, so every student is counted whatever his flags.
    if (regularite != Tous) {
        const Condition status = statusCondition(regularite);
        conditions.append(status.sql);
        values.append(status.values);
    }
    if (!codeClasse.isEmpty()) {
        conditions.append(QStringLiteral("E.idclasse = ?"));
        values.append(codeClasse);
    }
    QString sql = QStringLiteral(
        "SELECT COUNT(E.mat) AS effectif, SUM(IF(sexe = 'F', 1, 0)) AS nb_fille, SUM(IF(sexe = 'M', 1, 0)) AS nb_garcon,\r\n"
        "SUM(IF(E.en_regle = '1', 1, 0)) AS tEnRegle, SUM(IF((E.en_regle = '1') AND (sexe = 'F'), 1, 0)) AS tFEnRegle,\r\n"
        "SUM(IF((E.en_regle = '1') AND (sexe = 'M'), 1, 0)) AS tGEnRegle\r\n"
        "FROM eleve E INNER JOIN personne P ON E.mat = P.mat ");
    if (!conditions.isEmpty())
        sql += QStringLiteral("\r\nWHERE ") + conditions.join(QStringLiteral(" AND "));
    const SqlResult stats = run(sql, values);
    // Each figure is read from the single result row as an integer.
    const auto count = [&stats](const char* column) { return stats.value(QLatin1String(column)).toLongLong(); };
    const qlonglong effectif = count("effectif");
    // No student gives fixed zero lines and avoids dividing by zero.
    if (effectif == 0)
        return {QStringLiteral("Effectif : 0"), QStringLiteral("En Règle : 0")};
    // Worked example: 40 students of whom 30 are in good standing give 75.0, written with the mask
    // 00.00.
    const double percentage = double(count("tEnRegle")) * 100.0 / double(effectif);
    return {QStringLiteral("Effectif : %1 Soit %2 Fille(s) et %3 Garçon(s)")
                .arg(effectif)
                .arg(count("nb_fille"))
                .arg(count("nb_garcon")),
            QStringLiteral("En Règle(%1%) : %2 Soit %3 Fille(s) et %4 Garçon(s)")
                .arg(ReportMask::FormatNumber(percentage, QStringLiteral("00.00")))
                .arg(count("tEnRegle"))
                .arg(count("tFEnRegle"))
                .arg(count("tGEnRegle"))};
}

void ConsultationEleves::Suspendre(const QString& login, const QString& matricule)
{
    changerEtat(login, matricule, false);
}

void ConsultationEleves::Reactiver(const QString& login, const QString& matricule)
{
    changerEtat(login, matricule, true);
}

void ConsultationEleves::changerEtat(const QString& login, const QString& matricule, bool reactiver)
{
    // The list showed him in the other state: a desk that changed it since
    // did what this one asks.
    const QString actif = QStringLiteral("actif");
    const QString suspendu = QStringLiteral("suspendu");
    // The state is read as actif or suspendu, and the value expected is the opposite of the state
    // asked. Reactivating expects suspendu and answers DejaReactive otherwise; suspending expects
    // actif and answers DejaSuspendu. Exclu '1' reads as suspendu too.
    const RecordAsRead shown = RecordAsRead::AsShown(
        SchoolRecord::Student(matricule), {QStringLiteral("IF(exclu = '0', 'actif', 'suspendu')")},
        reactiver ? DejaReactive : DejaSuspendu, {reactiver ? suspendu : actif});
    SaveCall(Write::StudentState, login).Run([&](GuardedWrite& door) {
        // The guard is entered before the update, so the check and the write share the
        // transaction. The update's own exclu condition leaves a row already in the asked state
        // untouched. Reactivating clears any nonzero exclu, while suspending changes only an
        // active student.
        door.Replacing(shown).Enter();
        if (reactiver)
            run(QStringLiteral("UPDATE eleve SET exclu = '0' WHERE mat = ? AND exclu <> '0'"), {matricule});
        else
            run(QStringLiteral("UPDATE eleve SET exclu = '2' WHERE mat = ? AND exclu = '0'"), {matricule});
    });
}

MarkedSaveOutcome ConsultationEleves::Supprimer(const QString& login, const QString& matricule, const QString& nom,
                                                const QString& prenom, const QString& codeClasse, const QString& mark)
{
    // OfWork ties the write to the mark, with a message asking the user to look the student up in
    // the list before redoing it.
    return SaveCall(Write::StudentDeletion, login)
        .OfWork(mark, QStringLiteral("Avant de la refaire, cherchez l'élève %1 dans la liste.").arg(matricule))
        .Run([&](GuardedWrite& guard) {
        // The student as the list showed him: one deleted at another desk
        // since is not deleted nor journalled twice, one moved to another
        // class or renamed is not deleted under what the user saw.
        const StudentAsListed listed{matricule, (nom + QLatin1Char(' ') + prenom).trimmed(), codeClasse};
        // The guard is given the student as listed before it is entered. The cascade deletion and
        // the journal line then run inside the same transaction, so a failure in either rolls both
        // back.
        listed.GuardDeletion(guard);
        guard.Enter();
        StudentCascade::Delete(matricule);
        JournalWriter::UpdateJournal(login,
                                     QStringLiteral("Suppression de l'élève : ") + matricule + QStringLiteral(" - ")
                                         + nom + QLatin1Char(' ') + prenom + QStringLiteral(" - ") + codeClasse,
                                     QStringLiteral("Suppression"), QStringLiteral("Gestion des eleves"));
        return QStringLiteral("1");
    });
}
