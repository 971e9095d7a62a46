/*
 * Builds the statements and title of the payment report: a per-student detail and a per-class
 * summary. Both return a BoundStatement whose values follow the order of the text's placeholders.
 * Each fee-id condition appends its own copy of the ids. The active-only switch either adds or
 * leaves out the same E.exclu test in every part.
 */
#include "fees/payments/BilanVersement.h"

#include "fees/accounts/FeeIdList.h"

namespace BilanVersement {

namespace {

// This text extends whatever clause it is appended to. In DetailQuery, that is the ON of the last
// inner join, which filters rows just as a WHERE would.
QString activeOnly(bool ignorerSuspendus)
{
    return ignorerSuspendus ? QStringLiteral(" AND E.exclu = '0'") : QString();
}

// The three sums over the valid instalment rows of the student E on the
// listed fees: standard amounts, his own amounts, and what valid receipts
// paid on those rows.
QString studentSums(const QList<int>& ids, QVariantList& values)
{
    // Unlike the ledger on the balance screen, each sum here is given its fee condition directly.
    // The values are appended three times, in the order TOTAL, TOTAL_A_VERSE, TOTAL_VERSE.
    QString sql = QStringLiteral(
        "(SELECT coalesce(SUM(T.montant), 0) FROM Tranche_Eleve TE INNER JOIN Tranche T ON T.id=TE.id_tranche "
        "AND TE.etat='V' WHERE TE.mat_eleve = E.mat AND ");
    sql += FeeIdCondition(QStringLiteral("T.id_frais"), ids, values) + QStringLiteral(") AS TOTAL,\n");
    sql += QStringLiteral(
        "(SELECT coalesce(SUM(TE.montant), 0) FROM Tranche_Eleve TE INNER JOIN Tranche T ON T.id=TE.id_tranche "
        "AND TE.etat='V' WHERE TE.mat_eleve = E.mat AND ");
    sql += FeeIdCondition(QStringLiteral("T.id_frais"), ids, values) + QStringLiteral(") AS TOTAL_A_VERSE,\n");
    sql += QStringLiteral(
        "(SELECT coalesce(SUM(V.montant), 0) FROM Versement V INNER JOIN Tranche_Eleve TE ON TE.id=V.ID_TRANCHE_ELEVE "
        "AND TE.etat='V'\nINNER JOIN Tranche T ON T.id=TE.id_tranche INNER JOIN RECU R ON R.numero = V.NUMERO_RECU "
        "AND R.mat_eleve = TE.MAT_ELEVE AND R.etat='V'\nWHERE TE.mat_eleve = E.mat AND ");
    sql += FeeIdCondition(QStringLiteral("T.id_frais"), ids, values) + QStringLiteral(") AS TOTAL_VERSE");
    return sql;
}

// Which students are kept: the amounts are never NULL, so each box is one
// condition on them.
QString selection(const BilanCriteria& c)
{
    // Each set box adds one condition, and the conditions are joined with AND. For example,
    // avecTranches plus avecReduction gives "HAVING TOTAL > 0 AND TOTAL - TOTAL_A_VERSE > 0". No
    // box gives no HAVING at all.
    QStringList conditions;
    if (c.avecTranches)
        conditions.append(QStringLiteral("TOTAL > 0"));
    // insolvables takes precedence over enRegle, so at most one standing condition is applied.
    if (c.insolvables)
        conditions.append(QStringLiteral("(TOTAL_A_VERSE - TOTAL_VERSE) > 0.0"));
    else if (c.enRegle)
        conditions.append(QStringLiteral("(TOTAL_A_VERSE - TOTAL_VERSE) <= 0.0"));
    if (c.avecReduction)
        conditions.append(QStringLiteral("TOTAL - TOTAL_A_VERSE > 0"));
    return conditions.isEmpty() ? QString() : QStringLiteral("\nHAVING ") + conditions.join(QStringLiteral(" AND "));
}

// The sums of a class's students (E in the class C); X, the active-only
// condition, applies to every one of them.
QString classSum(const QString& what, const QString& x, const QList<int>& ids, QVariantList& values)
{
    // The sum is correlated on C.code, so it covers every student of the class. The active-only
    // test comes after the fee condition and applies to each student row.
    return QStringLiteral("(select coalesce(SUM(") + what + QStringLiteral("), 0)\n"
           "From tranche_eleve TE INNER JOIN Tranche T ON T.id = TE.ID_TRANCHE AND TE.etat='V'\n"
           "INNER JOIN Eleve E ON TE.MAT_ELEVE=E.mat\nWhere E.idclasse=C.code AND ")
           + FeeIdCondition(QStringLiteral("T.id_frais"), ids, values) + x + QStringLiteral(")");
}

} // namespace

BoundStatement DetailQuery(const BilanCriteria& c)
{
    BoundStatement statement;
    QString& sql = statement.sql;
    sql = QStringLiteral("SELECT E.mat, P.nom, P.pnom, P.tel AS Telephone, C.code AS code_classe, C.lib AS nom_classe,\n");
    sql += studentSums(c.idsFrais, statement.values);
    sql += QStringLiteral("\nFROM Eleve E INNER JOIN Personne P ON E.MAT = P.MAT INNER JOIN Classe C ON C.CODE = E.idCLASSE\n"
                          "INNER JOIN Niveau N ON N.code= C.niv INNER JOIN `Section` S ON S.id=N.id_section");
    sql += activeOnly(c.ignorerSuspendus);
    // Tout adds no WHERE, so every student is listed.
    if (c.critere == BilanCriteria::Critere::ParClasse) {
        sql += QStringLiteral("\nWHERE C.code = ?");
        statement.values.append(c.codeClasse);
    } else if (c.critere == BilanCriteria::Critere::ParNiveau) {
        sql += QStringLiteral("\nWHERE N.code = ?");
        statement.values.append(c.codeNiveau);
    }
    sql += selection(c);
    // Only the filtered criteria add the class label as the last sort key.
    sql += c.critere == BilanCriteria::Critere::Tout ? QStringLiteral("\nORDER BY P.nom ASC, P.pnom ASC, P.mat ASC")
                                                     : QStringLiteral("\nORDER BY P.nom ASC, P.pnom ASC, P.mat ASC, C.lib ASC");
    return statement;
}

BoundStatement SummaryQuery(const QList<int>& ids, bool ignorerSuspendus)
{
    BoundStatement statement;
    QVariantList& values = statement.values;
    const QString x = activeOnly(ignorerSuspendus);
    QString& sql = statement.sql;
    sql = QStringLiteral("SELECT S.code AS code_section, S.libelle AS Libelle_section, N.code AS code_niveau, "
                         "N.nom AS nom_niveau,\nN.ordre, C.code AS code_classe, C.lib AS nom_classe,\n");
    // The head count has no placeholder, so the first values bound are those of TOTAL.
    sql += QStringLiteral("(select COUNT(*) From Eleve E Where E.idclasse = C.code") + x + QStringLiteral(") AS effectif,\n");
    sql += classSum(QStringLiteral("T.montant"), x, ids, values) + QStringLiteral(" AS TOTAL,\n");
    sql += classSum(QStringLiteral("TE.montant"), x, ids, values) + QStringLiteral(" AS TOTAL_A_VERSE,\n");
    // Payments are tied to the class through the receipt's student, who must also own the
    // instalment row.
    sql += QStringLiteral("(select coalesce(SUM(V.montant), 0)\n"
                          "From Versement V INNER JOIN Recu R ON (V.NUMERO_RECU = R.numero AND R.etat='V')\n"
                          "INNER JOIN Eleve E ON E.mat=R.mat_eleve\n"
                          "INNER JOIN tranche_eleve TE ON (TE.id = V.ID_TRANCHE_ELEVE AND TE.MAT_ELEVE=E.mat AND TE.etat='V')\n"
                          "INNER JOIN Tranche T ON T.id = TE.ID_TRANCHE\nWhere E.idclasse=C.code AND ")
           + FeeIdCondition(QStringLiteral("T.id_frais"), ids, values) + x + QStringLiteral(") AS TOTAL_VERSE");
    // Every class appears, including one with no students, whose sums are 0.
    sql += QStringLiteral("\nFROM Classe C INNER JOIN Niveau N ON N.code = C.niv INNER JOIN `Section` S ON S.id=N.id_section"
                          "\nORDER BY code_section ASC, N.ordre ASC, C.lib ASC, C.code ASC");
    return statement;
}

QString DetailTitle(const BilanCriteria& c, const QString& libelleClasse, const QString& nomNiveau,
                    const QString& today, const QString& libellesFrais)
{
    QString title;
    // The title names the class or the level for those criteria, and only the date otherwise. The
    // fee labels follow on a new line after CRLF.
    switch (c.critere) {
    case BilanCriteria::Critere::ParClasse:
        title = QStringLiteral("Bilan des versements classe ") + libelleClasse + QStringLiteral(" Au ") + today;
        break;
    case BilanCriteria::Critere::ParNiveau:
        title = QStringLiteral("Bilan des versements niveau ") + nomNiveau + QStringLiteral(" Au ") + today;
        break;
    default:
        title = QStringLiteral("Bilan des versements Au ") + today;
    }
    return title + QStringLiteral("\r\n") + libellesFrais;
}

} // namespace BilanVersement
