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

namespace {

struct Condition {
    QString sql;
    QVariantList values;
};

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
    return QLatin1Char('%') + EscapeLikePattern(text.trimmed().toUpper()) + QLatin1Char('%');
}

SqlResult run(const QString& sql, const QVariantList& values = {})
{
    return KVDataModule->Year().run(sql, values);
}

} // namespace

const QStringList& ConsultationEleves::ColonnesTriables()
{
    static const QStringList columns = {
        QStringLiteral("mat"),   QStringLiteral("nomp"),     QStringLiteral("nom"),
        QStringLiteral("pnom"),  QStringLiteral("dnais"),    QStringLiteral("lnais"),
        QStringLiteral("sexe"),  QStringLiteral("exclu"),    QStringLiteral("classe"),
        QStringLiteral("code_niveau"), QStringLiteral("en_regle"), QStringLiteral("redoublant"),
        QStringLiteral("P.mat")};
    return columns;
}

SqlResult ConsultationEleves::Liste(const Filtre& filtre)
{
    const Condition status = statusCondition(filtre.Regularite);
    QString sql = QStringLiteral(
        "SELECT P.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS nomp,\r\n"
        "P.nom, P.pnom, E.dnais, E.lnais, E.sexe, E.exclu, C.code AS classe, N.code AS code_niveau,\r\n"
        " IF(E.en_regle = '1', 'Oui', 'Non') AS en_regle, IF(E.redoublant = '1', 'Oui', 'Non') AS redoublant\r\n"
        "FROM eleve E INNER JOIN personne P ON P.mat = E.mat\r\n"
        "INNER JOIN classe C ON C.code = E.idclasse\r\n"
        "INNER JOIN niveau N ON N.code = C.niv\r\n"
        "WHERE  ") + status.sql;
    QVariantList values = status.values;
    if (!filtre.CodeClasse.isEmpty()) {
        sql += QStringLiteral("\r\nAND C.code = ?");
        values.append(filtre.CodeClasse);
    } else if (!filtre.CodeNiveau.isEmpty()) {
        sql += QStringLiteral("\r\nAND N.code = ?");
        values.append(filtre.CodeNiveau);
    }
    if (!filtre.NomPrenom.trimmed().isEmpty()) {
        sql += QStringLiteral("\r\nAND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE ?");
        values.append(likeAnywhere(filtre.NomPrenom));
    }
    if (!filtre.Matricule.trimmed().isEmpty()) {
        sql += QStringLiteral("\r\nAND UPPER(P.mat) LIKE ?");
        values.append(likeAnywhere(filtre.Matricule));
    }
    // The sort column and direction are checked against fixed lists: they
    // become part of the statement's text.
    const QString column = ColonnesTriables().contains(filtre.Trich) ? filtre.Trich : QStringLiteral("nom");
    const QString direction
        = filtre.Trisens.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("DESC")
                                                                                  : QStringLiteral("ASC");
    QString tail = QStringLiteral(", P.nom ASC, P.mat ASC ");
    if (column == QLatin1String("nom"))
        tail = QStringLiteral(", P.mat ASC ");
    else if (column == QLatin1String("P.mat"))
        tail = QStringLiteral(", P.nom ASC ");
    sql += QStringLiteral("\r\nORDER BY ") + column + QLatin1Char(' ') + direction + tail;
    return run(sql, values);
}

QStringList ConsultationEleves::Statistiques(int regularite, const QString& codeClasse)
{
    QStringList conditions;
    QVariantList values;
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
    const auto count = [&stats](const char* column) { return stats.value(QLatin1String(column)).toLongLong(); };
    const qlonglong effectif = count("effectif");
    if (effectif == 0)
        return {QStringLiteral("Effectif : 0"), QStringLiteral("En Règle : 0")};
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
    const RecordAsRead shown = RecordAsRead::AsShown(
        SchoolRecord::Student(matricule), {QStringLiteral("IF(exclu = '0', 'actif', 'suspendu')")},
        reactiver ? DejaReactive : DejaSuspendu, {reactiver ? suspendu : actif});
    SaveCall(Write::StudentState).Run([&] {
        GuardedWrite(Write::StudentState, login).Replacing(shown).Enter();
        if (reactiver)
            run(QStringLiteral("UPDATE eleve SET exclu = '0' WHERE mat = ? AND exclu <> '0'"), {matricule});
        else
            run(QStringLiteral("UPDATE eleve SET exclu = '2' WHERE mat = ? AND exclu = '0'"), {matricule});
    });
}

MarkedSaveOutcome ConsultationEleves::Supprimer(const QString& login, const QString& matricule, const QString& nom,
                                                const QString& prenom, const QString& codeClasse, const QString& mark)
{
    return SaveCall(Write::StudentDeletion)
        .OfWork(mark, QStringLiteral("Avant de la refaire, cherchez l'élève %1 dans la liste.").arg(matricule))
        .Run([&] {
        // The student as the list showed him: one deleted at another desk
        // since is not deleted nor journalled twice, one moved to another
        // class or renamed is not deleted under what the user saw.
        const StudentAsListed listed{matricule, (nom + QLatin1Char(' ') + prenom).trimmed(), codeClasse};
        GuardedWrite guard(Write::StudentDeletion, login);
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
