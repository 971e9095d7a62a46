#include "fees/setup/ParametrageFraisParNiveau.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/SchoolRecord.h"
#include "data/TableStatistics.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/StandingsFromTest.h"
#include "fees/setup/CatalogueFrais.h"

#include <QVariantMap>

#include <optional>

namespace {

// Several students per statement, but never beyond the server's placeholder limit.
constexpr int studentsPerInsert = 2000;

using YearStatements::run;

QStringList matricules(const SqlResult& rows)
{
    QStringList list;
    for (int row = 0; row < rows.size(); ++row)
        list.append(rows.text(row, QStringLiteral("mat")));
    return list;
}

// The level's students, whatever their exclu state.
const QString levelStudents = QStringLiteral("SELECT E.mat FROM eleve E INNER JOIN classe C ON E.idclasse = C.code\n"
                                             "WHERE C.niv = ?");

// The level's students' rows of the fee's instalments, for the updates and deletes below.
const QString levelRowsOfFee = QStringLiteral("and mat_eleve in (select E.mat from Eleve E\n"
                                              "inner join Classe C ON (E.idClasse = C.code AND C.niv=:niveau))");

SqlResult receiptLines(int idFrais, const QString& codeNiveau, bool validOnly)
{
    return run(QStringLiteral("SELECT R.numero FROM recu R INNER JOIN recu_frais RF ON R.numero=RF.numero_recu\n"
                              "INNER JOIN frais_niveau FN ON FN.id = RF.id_frais_niveau\n"
                              "WHERE %1FN.id_frais = ? and FN.code_niveau = ? LIMIT 1")
                   .arg(validOnly ? QStringLiteral("R.etat = 'V' AND ") : QString()),
               {idFrais, codeNiveau});
}

} // namespace

SqlResult ParametrageFraisParNiveau::FraisDuNiveau(const QString& codeNiveau, const QString& trich,
                                                   const QString& trisens)
{
    // Only the label is a sort key; the direction is one of two words, never the text given.
    const QString order = trich == QLatin1String("libelle")
                              ? QStringLiteral("ORDER BY libelle %1, montant ASC ")
                                    .arg(trisens.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0
                                             ? QStringLiteral("DESC")
                                             : QStringLiteral("ASC"))
                              : QStringLiteral("ORDER BY montant ASC, libelle ASC");
    return run(QStringLiteral("SELECT F.id, F.Libelle, F.montant, F.Priorite, "
                              "IF(FN.Optionnel = '1', 'Oui', 'Non') AS Optionnel\n"
                              "FROM Frais F INNER JOIN Frais_Niveau FN ON FN.id_frais = F.id AND FN.etat = 'V' \n"
                              "WHERE FN.code_niveau = ?\n")
                   + order,
               {codeNiveau});
}

std::optional<RecordAsRead> ParametrageFraisParNiveau::LiensDuNiveau(const QString& codeNiveau)
{
    return RecordAsRead::Find(SchoolRecord::Level(codeNiveau),
                              {QStringLiteral("(SELECT GROUP_CONCAT(FN.id_frais, FN.optionnel ORDER BY FN.id_frais) "
                                              "FROM frais_niveau FN WHERE FN.code_niveau = niveau.code "
                                              "AND FN.etat = 'V')")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("les frais de ce niveau")));
}

ParametrageFraisParNiveau::Rattachement ParametrageFraisParNiveau::AttacherFrais(
    int idFrais, const QString& codeNiveau, bool optionnel, const QString& annee, const QString& login,
    const RecordAsRead& liensLus)
{
    const QString flag = optionnel ? QStringLiteral("1") : QStringLiteral("0");
    bool levelRowsInserted = false;
    Rattachement outcome = Rattachement::Rattache;
    SaveCall(Write::FeeAttachedToLevel, login).Run([&](GuardedWrite& door) {
        // The fee and the level first: a deletion of either waits until we
        // end, or we see it gone and write nothing; the level's links as the
        // list showed them, so that a fee another desk attached meanwhile is
        // not attached twice.
        door.NamingLocked(SchoolRecord::Fee(idFrais))
            .Replacing(liensLus)
            .Enter();
        const QStringList students = lockLevelStudents(codeNiveau);
        // Read under the locks: the links as they stand now.
        const SqlResult cancelled = run(QStringLiteral("SELECT FN.id, FN.optionnel FROM frais_niveau FN\n"
                                                       "WHERE FN.code_niveau = ? AND FN.etat = 'A' AND FN.id_frais = ?"),
                                        {codeNiveau, idFrais});
        if (cancelled.size() > 1) {
            outcome = Rattachement::PlusieursLiensAnnules;
            return;
        }
        QStringList receivers;
        bool rowsChanged = false;
        if (cancelled.isEmpty()) {
            run(QStringLiteral("INSERT INTO FRAIS_NIVEAU (ID_FRAIS, CODE_NIVEAU, OPTIONNEL) VALUES (?, ?, ?)"),
                {idFrais, codeNiveau, flag});
            if (!optionnel)
                receivers = students;
        } else {
            const int idLien = cancelled.value(QStringLiteral("id")).toInt();
            const SqlResult reactivated = run(
                QStringLiteral("UPDATE tranche_eleve SET etat = 'V' where etat = 'A' and  id_tranche in "
                               "(select T.id from tranche T\ninner join frais F ON F.id = T.id_frais\n"
                               "inner join frais_niveau FN ON (FN.id_frais = F.id AND FN.id = :id_frais_niveau))\n")
                    + levelRowsOfFee,
                QVariantMap{{QStringLiteral("id_frais_niveau"), idLien}, {QStringLiteral("niveau"), codeNiveau}});
            rowsChanged = reactivated.rowsAffected > 0;
            // The link takes the kind chosen now, so that students enrolled
            // later receive a mandatory fee's instalments.
            run(QStringLiteral("UPDATE frais_niveau SET etat = 'V', optionnel = ? \nwhere id = ?"), {flag, idLien});
            if (!optionnel)
                receivers = matricules(run(levelStudents + QStringLiteral("\nAND E.mat NOT IN (SELECT TE.mat_eleve\n"
                                                                          "FROM Tranche_Eleve TE INNER JOIN Tranche T "
                                                                          "ON (T.id=TE.id_tranche AND T.id_frais = ?) )\n"
                                                                          "ORDER BY E.mat"),
                                           {codeNiveau, idFrais}));
        }
        if (!receivers.isEmpty()) {
            insertStudentInstalments(idFrais, receivers);
            rowsChanged = true;
            levelRowsInserted = true;
        }
        if (rowsChanged)
            SetStandingsFromTest(students, annee);
    });
    // A whole level's rows at once: the balance queries need fresh statistics.
    if (levelRowsInserted)
        AnalyzeYearTables({QStringLiteral("tranche_eleve"), QStringLiteral("solde_eleve_frais")});
    return outcome;
}

ParametrageFraisParNiveau::Retrait ParametrageFraisParNiveau::RetirerFrais(int idFrais, const QString& codeNiveau,
                                                                           const QString& annee,
                                                                           const QString& login,
                                                                           const RecordAsRead& liensLus)
{
    Retrait outcome = Retrait::Supprime;
    const QVariantMap keys{{QStringLiteral("niveau"), codeNiveau}, {QStringLiteral("id_frais"), idFrais}};
    SaveCall(Write::FeeWithdrawnFromLevel, login).Run([&](GuardedWrite& door) {
        // The fee, then the level's links as the list showed them (a fee
        // already withdrawn at another desk is not withdrawn again), in the
        // order attaching takes them.
        door.Naming(SchoolRecord::Fee(idFrais))
            .Replacing(liensLus)
            .Enter();
        // Read under the students' locks: a payment cannot slip in between the check and the change.
        const QStringList students = lockLevelStudents(codeNiveau);
        const SqlResult links = validLinks(idFrais, codeNiveau);
        if (links.size() > 1) {
            outcome = withdrawDoubledLink(links, idFrais, students);
            if (outcome != Retrait::VersementsValides)
                SetStandingsFromTest(students, annee);
            return;
        }
        if (receiptLines(idFrais, codeNiveau, false).isEmpty()) {
            run(QStringLiteral("delete from tranche_eleve where id_tranche in (select T.id from tranche T\n"
                               "inner join frais F ON F.id = T.id_frais\n"
                               "inner join frais_niveau FN ON FN.id_frais = F.id\n"
                               "where FN.code_niveau = :niveau and F.id = :id_frais)\n")
                    + levelRowsOfFee,
                keys);
            run(QStringLiteral("delete from reduction_frais where id_frais = :id_frais\n") + levelRowsOfFee, keys);
            run(QStringLiteral("delete from frais_niveau \nwhere code_niveau = :niveau and id_frais = :id_frais"), keys);
            outcome = Retrait::Supprime;
        } else if (!receiptLines(idFrais, codeNiveau, true).isEmpty()) {
            outcome = Retrait::VersementsValides;
            return;
        } else {
            run(QStringLiteral("update tranche_eleve set etat = 'A' where id_tranche in (select T.id from tranche T\n"
                               "inner join frais F ON F.id = T.id_frais\n"
                               "inner join frais_niveau FN ON (FN.id_frais = F.id AND FN.code_niveau=:niveau "
                               "AND F.id=:id_frais))\n")
                    + levelRowsOfFee,
                keys);
            run(QStringLiteral("update frais_niveau set etat = 'A' \nwhere code_niveau = :niveau and id_frais = :id_frais"),
                keys);
            outcome = Retrait::Annule;
        }
        SetStandingsFromTest(students, annee);
    });
    return outcome;
}

SqlResult ParametrageFraisParNiveau::validLinks(int idFrais, const QString& codeNiveau)
{
    // Each link with what its own receipt lines hold, whatever the fee's
    // other link holds.
    return run(QStringLiteral("SELECT FN.id, "
                              "EXISTS (SELECT 1 FROM recu_frais RF WHERE RF.id_frais_niveau = FN.id) AS lignes, "
                              "EXISTS (SELECT 1 FROM recu_frais RF INNER JOIN recu R ON R.numero = RF.numero_recu "
                              "WHERE RF.id_frais_niveau = FN.id AND R.etat = 'V') AS valides\n"
                              "FROM frais_niveau FN WHERE FN.code_niveau = ? AND FN.id_frais = ? AND FN.etat = 'V'\n"
                              "ORDER BY FN.id FOR UPDATE"),
               {codeNiveau, idFrais});
}

ParametrageFraisParNiveau::Retrait ParametrageFraisParNiveau::withdrawDoubledLink(const SqlResult& links, int idFrais,
                                                                                 const QStringList& students)
{
    // The fee stays attached through its other link, and so do the students'
    // rows of it. A link without receipt lines goes; one whose receipts are
    // all cancelled is cancelled, its lines kept; one with a valid receipt
    // stays: the latest of each kind, the first link being the one kept.
    std::optional<int> free;
    std::optional<int> cancelledOnly;
    for (int row = links.size() - 1; row >= 0; --row) {
        const int id = links.value(row, QStringLiteral("id")).toInt();
        if (!links.value(row, QStringLiteral("lignes")).toBool() && !free)
            free = id;
        else if (!links.value(row, QStringLiteral("valides")).toBool() && !cancelledOnly)
            cancelledOnly = id;
    }
    if (free)
        run(QStringLiteral("DELETE FROM frais_niveau WHERE id = ?"), {*free});
    else if (cancelledOnly)
        run(QStringLiteral("UPDATE frais_niveau SET etat = 'A' WHERE id = ?"), {*cancelledOnly});
    else
        return Retrait::VersementsValides;
    removeDoubledRows(idFrais, students);
    return free ? Retrait::Supprime : Retrait::Annule;
}

void ParametrageFraisParNiveau::removeDoubledRows(int idFrais, const QStringList& students)
{
    if (students.isEmpty())
        return;
    // The rows the doubled link charged a second time: a student's row of an
    // instalment he already holds, on which nothing was paid.
    const QString placeholders = QStringList(students.size(), QStringLiteral("?")).join(QLatin1Char(','));
    QVariantList values{idFrais};
    for (const QString& matricule : students)
        values.append(matricule);
    const SqlResult doubled = run(
        QStringLiteral("SELECT TE.id FROM tranche_eleve TE INNER JOIN tranche T ON T.id = TE.id_tranche\n"
                       "WHERE T.id_frais = ? AND TE.mat_eleve IN (%1)\n"
                       "AND EXISTS (SELECT 1 FROM tranche_eleve TP WHERE TP.mat_eleve = TE.mat_eleve "
                       "AND TP.id_tranche = TE.id_tranche AND TP.id < TE.id)\n"
                       "AND NOT EXISTS (SELECT 1 FROM versement V WHERE V.id_tranche_eleve = TE.id)")
            .arg(placeholders),
        values);
    for (int row = 0; row < doubled.size(); ++row)
        run(QStringLiteral("DELETE FROM tranche_eleve WHERE id = ?"), {doubled.value(row, QStringLiteral("id"))});
}

QStringList ParametrageFraisParNiveau::lockLevelStudents(const QString& codeNiveau)
{
    return matricules(run(levelStudents + QStringLiteral("\nORDER BY E.mat FOR UPDATE"), {codeNiveau}));
}

void ParametrageFraisParNiveau::insertStudentInstalments(int idFrais, const QStringList& students)
{
    const SqlResult tranches = run(QStringLiteral("SELECT T.id, T.Montant FROM tranche T INNER JOIN frais F "
                                                  "ON T.id_frais = F.id\nWHERE F.id = ?"),
                                   {idFrais});
    for (int row = 0; row < tranches.size(); ++row) {
        const int idTranche = tranches.value(row, QStringLiteral("id")).toInt();
        // The standard amount, bound as a number whatever the workstation's separators.
        const double montant = FromCents(CentsOf(tranches.value(row, QStringLiteral("Montant"))));
        for (qsizetype first = 0; first < students.size(); first += studentsPerInsert) {
            const QStringList chunk = students.mid(first, studentsPerInsert);
            QStringList tuples;
            QVariantList values;
            for (const QString& matricule : chunk) {
                tuples.append(QStringLiteral("(?, ?, ?, 'V' )"));
                values << idTranche << matricule << montant;
            }
            run(QStringLiteral("INSERT INTO tranche_eleve (id_tranche, mat_eleve, montant, etat) VALUES ")
                    + tuples.join(QLatin1Char(',')),
                values);
        }
    }
}
