/*
 * Computes a student's paid, due, reduction and remaining totals on a set of fees with single
 * statements on the year database. It also exposes the same statements as subquery builders, so a
 * payment can read them all in one go. Each public total parses the fee list and builds SQL whose
 * bound values are appended in placeholder order. Results are converted through cents, so NULL
 * gives 0 and decimals read as text stay exact. Every public entry point wraps its work in
 * Prefixed, so an AppError leaves with the "Une erreur est survenue :" prefix and its server code.
 */
#include "fees/accounts/PaymentTotals.h"
#include "data/entities/FeeLinkedToLevel.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCEleve.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"

using PaymentErrors::Prefixed;

namespace {

// The sum a statement returns in its TOTAL column, 0 for NULL.
double total(const QString& sql, const QVariantList& values)
{
    // Going through CentsOf and then FromCents turns a NULL SUM into 0 and reads a decimal text
    // such as "12.50" exactly before it becomes 12.5.
    return FromCents(CentsOf(KVDataModule->Year().run(sql, values).value("TOTAL")));
}

// The reduction of the student over his valid rows of the fees (standard
// minus his own), read as its two sums.
double reduction(const QString& matricule, const QList<int>& ids)
{
    QVariantList values;
    // ReductionSumsSql builds a derived table, which needs the alias RD to stand in FROM; its
    // single row carries both sums.
    const SqlResult sums = KVDataModule->Year().run(
        QStringLiteral("SELECT * FROM ") + ReductionSumsSql(matricule, ids, values) + QStringLiteral(" RD"), values);
    return FromCents(ReductionFromSums(sums.value("REDUCTION_STANDARD"), sums.value("REDUCTION_ELEVE")));
}

// His valid rows of the fees outside the list minus what valid receipts paid
// on them, counted as TCEleve::ResteDuSql counts all of them.
QString resteHorsListeSql(const QString& matricule, const QList<int>& ids, QVariantList& values)
{
    // Each of the two subqueries has its own matricule placeholder, appended just before the ids
    // that FeeIdCondition appends, so values follow the text. NOT in front of the list's IN
    // condition keeps only fees outside the list.
    values.append(matricule);
    QString sql = QStringLiteral("((SELECT COALESCE(SUM(TE.montant), 0) FROM tranche_eleve TE "
                                 "INNER JOIN tranche T ON T.id = TE.id_tranche "
                                 "WHERE TE.mat_eleve = ? AND TE.etat = 'V' AND NOT ")
                  + FeeIdCondition(QStringLiteral("T.id_frais"), ids, values);
    values.append(matricule);
    sql += QStringLiteral(") - (SELECT COALESCE(SUM(V.montant), 0) FROM versement V "
                          "INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve "
                          "INNER JOIN tranche T ON T.id = TE.id_tranche "
                          "INNER JOIN recu R ON R.numero = V.numero_recu "
                          "WHERE TE.mat_eleve = ? AND TE.etat = 'V' AND R.etat = 'V' AND NOT ")
           + FeeIdCondition(QStringLiteral("T.id_frais"), ids, values) + QStringLiteral("))");
    return sql;
}

} // namespace

ResteDu ResteDuSurSesFrais(const QString& Matricule, const QString& ListeIdFrais)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        const QList<int> ids = ParseFeeIdList(ListeIdFrais);
        // ResteDuValues supplies the values for ResteDuSql's placeholders first, because that text
        // comes first; the HORS_LISTE values follow.
        QVariantList values = TCEleve::ResteDuValues(Matricule);
        QString sql = QStringLiteral("SELECT ") + TCEleve::ResteDuSql() + QStringLiteral(" AS TOUS");
        if (!ids.isEmpty())
            sql += QStringLiteral(", ") + resteHorsListeSql(Matricule, ids, values) + QStringLiteral(" AS HORS_LISTE");
        const SqlResult row = KVDataModule->Year().run(sql, values);
        // Example: 30000 cents owed in all, 10000 of them on fees outside the list, gives {30000,
        // 10000}. An empty list runs no second subquery and leaves horsListe at 0.
        return ResteDu{CentsOf(row.value("TOUS")), ids.isEmpty() ? 0 : CentsOf(row.value("HORS_LISTE"))};
    });
}

QString TotalAverserSql(const QString& levelSql, const QList<int>& ids, QVariantList& values)
{
    // With an empty id list, FeeIdFilter adds nothing, so every fee linked to the level is summed.
    return QStringLiteral("(SELECT SUM(F.MONTANT) FROM FRAIS F WHERE ") + FeeLinkedToLevel(QStringLiteral("F.id"), levelSql)
           + FeeIdFilter(QStringLiteral(" AND "), QStringLiteral("F.ID"), ids, values) + QLatin1Char(')');
}

QString TotalDejaverserSql(const QString& matricule, const QList<int>& ids, QVariantList& values)
{
    // The matricule is appended before the ids because its placeholder comes first in the text.
    values.append(matricule);
    // Each payment row finds its receipt by number: left to itself, the server
    // reads the student's receipts through their index once per payment row
    // (the student's constant leads it there), which grows with the square of
    // his receipts.
    return QStringLiteral("(SELECT SUM(V.MONTANT) "
                          "FROM VERSEMENT V INNER JOIN RECU R FORCE INDEX (PRIMARY) ON V.NUMERO_RECU = R.NUMERO "
                          "INNER JOIN tranche_eleve TE ON (TE.id = V.id_tranche_eleve "
                          "AND TE.mat_eleve = R.mat_eleve) "
                          "INNER JOIN tranche T ON T.id = TE.id_tranche "
                          "WHERE R.ETAT = 'V' AND R.MAT_ELEVE = ?")
           + FeeIdFilter(QStringLiteral(" AND "), QStringLiteral("T.id_frais"), ids, values) + QLatin1Char(')');
}

QString ReductionSumsSql(const QString& matricule, const QList<int>& ids, QVariantList& values)
{
    values.append(matricule);
    // Both sums come from the same joined rows, so the standard and own amounts cover exactly the
    // same instalments. The joins through Eleve, Classe and Niveau give the student's level for
    // FeeLinkedToLevel.
    return QStringLiteral("(SELECT SUM(T.montant) AS REDUCTION_STANDARD, SUM(TE.montant) AS REDUCTION_ELEVE "
                          "FROM Tranche T INNER JOIN TRANCHE_ELEVE TE ON T.id = TE.id_tranche "
                          "INNER JOIN Eleve E ON E.mat = TE.mat_eleve "
                          "INNER JOIN Classe C ON C.code = E.idclasse INNER JOIN Niveau N ON N.code = C.niv "
                          "INNER JOIN Frais F ON F.id = T.id_frais "
                          "WHERE TE.etat = 'V' AND TE.MAT_ELEVE = ? AND ")
           + FeeLinkedToLevel(QStringLiteral("F.id"), QStringLiteral("N.code"))
           + FeeIdFilter(QStringLiteral(" AND "), QStringLiteral("F.ID"), ids, values) + QLatin1Char(')');
}

Cents ReductionFromSums(const QVariant& standard, const QVariant& own)
{
    // A NULL sum means no row matched. Example: standard 50000.00 and own 45000.00 give 500000
    // cents, that is 5000.00 of reduction.
    if (standard.isNull() || own.isNull())
        return 0;
    return CentsOf(standard) - CentsOf(own);
}

double TotalAverser(const QString& CodeNiveau, const QString& ListeIdFrais)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        // CodeNiveau is the first value because TotalAverserSql is given "?" as levelSql, which
        // comes before the id placeholders.
        QVariantList values{CodeNiveau};
        const QString sum = TotalAverserSql(QStringLiteral("?"), ParseFeeIdList(ListeIdFrais), values);
        return total(QStringLiteral("SELECT ") + sum + QStringLiteral(" AS TOTAL"), values);
    });
}

double TotalDejaverser(const QString& Matricule, const QString& ListeIdFrais)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        QVariantList values;
        const QString sum = TotalDejaverserSql(Matricule, ParseFeeIdList(ListeIdFrais), values);
        return total(QStringLiteral("SELECT ") + sum + QStringLiteral(" AS TOTAL"), values);
    });
}

double TotalDejaverserGroupe(int IdGroupeEleve, const QString& ListeIdFrais)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        // One query per member: each student's total is read by TotalDejaverser and added in
        // cents, so no rounding builds up over the group.
        const SqlResult students = KVDataModule->Year().run(
            QStringLiteral("SELECT E.mat FROM Eleve E WHERE E.id_groupeeleve = ?"), {IdGroupeEleve});
        Cents sum = 0;
        for (const QVariant& matricule : students.column("mat"))
            sum += ToCents(TotalDejaverser(matricule.toString(), ListeIdFrais));
        return FromCents(sum);
    });
}

double TotalDejaverserFrais(const QString& Matricule, int IdFrais, const QString& NumeroRecuExclu)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        QVariantList values{Matricule, IdFrais};
        QString sql = QStringLiteral(
            "SELECT SUM(V.Montant) AS TOTAL "
            "FROM VERSEMENT V INNER JOIN TRANCHE_ELEVE TE ON V.ID_TRANCHE_ELEVE = TE.ID "
            "INNER JOIN TRANCHE T ON TE.ID_TRANCHE = T.ID INNER JOIN ELEVE E ON E.MAT = TE.MAT_ELEVE "
            "INNER JOIN RECU R FORCE INDEX (PRIMARY) ON (R.NUMERO = V.NUMERO_RECU AND R.MAT_ELEVE = E.MAT) "
            "INNER JOIN FRAIS F ON F.ID = T.ID_FRAIS "
            "WHERE TE.ETAT = 'V' AND R.ETAT = 'V' AND R.MAT_ELEVE = ? AND F.ID = ?");
        // An empty receipt number leaves no receipt out.
        if (!NumeroRecuExclu.isEmpty()) {
            sql += QStringLiteral(" AND R.numero != ?");
            values.append(NumeroRecuExclu);
        }
        return total(sql, values);
    });
}

double ReductionListeFrais(const QString& Matricule, const QString& ListeIdFrais)
{
    return Prefixed(PaymentErrors::Failed, [&] { return reduction(Matricule, ParseFeeIdList(ListeIdFrais)); });
}

double ReductionFrais(const QString& Matricule, int IdFrais, QString& Motif)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        // The braced list is a one-id list, so the reduction covers this fee only.
        const double amount = reduction(Matricule, {IdFrais});
        // When the student has several reduction rows on the fee, the reason comes from the one
        // with the lowest id.
        Motif = KVDataModule->Year()
                    .run(QStringLiteral("SELECT R.motif FROM Reduction_Frais R "
                                        "WHERE R.id_frais = ? AND R.mat_eleve = ? ORDER BY R.id LIMIT 1"),
                         {IdFrais, Matricule})
                    .text("motif");
        return amount;
    });
}
