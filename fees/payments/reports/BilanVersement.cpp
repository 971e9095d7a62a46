/*
 * Builds the read-only statements of the payment balance. The per-student detail turns
 * BilanCriteria into a StudentBalanceFilter and leaves the SQL to StudentBalanceQuery. The
 * per-class summary is written here as one row per class, with correlated subqueries over the
 * BalanceSummary table. The active-only condition and the fee-id condition go into each subquery,
 * and FeeIdCondition receives the statement's values so that its bindings follow text order.
 * DetailTitle composes the heading shown above the detailed balance.
 */
#include "fees/payments/reports/BilanVersement.h"

#include "fees/accounts/FeeIdList.h"
#include "fees/payments/engine/BalanceQueries.h"
#include "fees/payments/engine/BalanceSummary.h"

namespace BilanVersement {

namespace {

// An empty string when every student counts, so callers can append the result unconditionally.
QString activeOnly(bool ignorerSuspendus)
{
    return ignorerSuspendus ? QStringLiteral(" AND E.exclu = '0'") : QString();
}

// One of the three sums (a column of the balance summary) of a class's
// students (E in the class C); X, the active-only condition, applies to every
// one of them.
QString classSum(const QString& source, const QString& column, const QString& x, const QList<int>& ids,
                 QVariantList& values)
{
    // COALESCE turns a class with no matching rows into 0 instead of NULL. The fee-id bindings go
    // into values when this is called, so the calls must follow the order of the placeholders in
    // the final SQL.
    return QStringLiteral("(select coalesce(SUM(SF.") + column + QStringLiteral("), 0)\n"
           "From ") + source + QStringLiteral(" SF INNER JOIN Eleve E ON E.mat = SF.mat_eleve\n"
           "Where E.idclasse=C.code AND ")
           + FeeIdCondition(QStringLiteral("SF.id_frais"), ids, values) + x + QStringLiteral(")");
}

} // namespace

BoundStatement DetailQuery(const BilanCriteria& c)
{
    StudentBalanceFilter filter;
    filter.idsFrais = c.idsFrais;
    if (c.critere == BilanCriteria::Critere::ParClasse)
        filter.codeClasse = c.codeClasse;
    else if (c.critere == BilanCriteria::Critere::ParNiveau)
        filter.codeNiveau = c.codeNiveau;
    // "Who must make a payment" keeps those who still have something to pay
    // on the ticked fees; beside "en règle" (owing nothing) it keeps, as
    // before, only those who had instalments of them.
    filter.nonEnRegle = c.insolvables || (c.avecTranches && !c.enRegle);
    filter.enRegle = c.enRegle;
    filter.avecReduction = c.avecReduction;
    filter.avecTranches = c.avecTranches;
    filter.actifsSeulement = c.ignorerSuspendus;
    return StudentBalanceQuery(filter);
}

BoundStatement SummaryQuery(const QList<int>& ids, bool ignorerSuspendus)
{
    BoundStatement statement;
    QVariantList& values = statement.values;
    const QString x = activeOnly(ignorerSuspendus);
    QString& sql = statement.sql;
    sql = QStringLiteral("SELECT S.code AS code_section, S.libelle AS Libelle_section, N.code AS code_niveau, "
                         "N.nom AS nom_niveau,\nN.ordre, C.code AS code_classe, C.lib AS nom_classe,\n");
    // The headcount uses the same active-only condition but ignores the fees, so it counts every
    // student of the class.
    sql += QStringLiteral("(select COUNT(*) From Eleve E Where E.idclasse = C.code") + x + QStringLiteral(") AS effectif,\n");
    const QString source = BalanceSummary::Table;
    // The three sums are appended in the order their placeholders appear, which keeps values
    // aligned with the '?'s.
    sql += classSum(source, QStringLiteral("total"), x, ids, values) + QStringLiteral(" AS TOTAL,\n");
    sql += classSum(source, QStringLiteral("montant_a_verser"), x, ids, values) + QStringLiteral(" AS TOTAL_A_VERSE,\n");
    sql += classSum(source, QStringLiteral("montant_verse"), x, ids, values) + QStringLiteral(" AS TOTAL_VERSE");
    // Classe drives the query, so every class with a level and a section appears, with zeros when
    // nothing matches on the ticked fees.
    sql += QStringLiteral("\nFROM Classe C INNER JOIN Niveau N ON N.code = C.niv INNER JOIN `Section` S ON S.id=N.id_section"
                          "\nORDER BY code_section ASC, N.ordre ASC, C.lib ASC, C.code ASC");
    return statement;
}

QString DetailTitle(const BilanCriteria& c, const QString& libelleClasse, const QString& nomNiveau,
                    const QString& today, const QString& libellesFrais)
{
    QString title;
    switch (c.critere) {
    case BilanCriteria::Critere::ParClasse:
        title = QStringLiteral("Bilan des versements classe ") + libelleClasse + QStringLiteral(" Au ") + today;
        break;
    case BilanCriteria::Critere::ParNiveau:
        title = QStringLiteral("Bilan des versements niveau ") + nomNiveau + QStringLiteral(" Au ") + today;
        break;
    // Tout, and any other value, gets the school-wide title; the fee labels always follow on a
    // second, CRLF-separated line.
    default:
        title = QStringLiteral("Bilan des versements Au ") + today;
    }
    return title + QStringLiteral("\r\n") + libellesFrais;
}

} // namespace BilanVersement
