/*
 * Builds and runs the balance queries of the payments screens on the year connection. Three
 * correlated sums per student are shared by every query: the standard amounts of his valid
 * instalment rows (TOTAL), his own amounts on them (TOTAL_A_VERSE), and what valid receipts paid
 * on them (TOTAL_VERSE). BuildSQLListeSoldeEleves only returns a statement with its bound values.
 * The other routines run their query at once and wrap any failure with a PaymentErrors prefix.
 * Placeholders are positional, so every builder appends its values in the order its "?" marks
 * appear in the text.
 */
#include "fees/payments/BalanceQueries.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"

#include <QStringList>

#include <algorithm>
#include <functional>

using PaymentErrors::Prefixed;

namespace {

// Every query here goes through the year connection, so it runs inside whatever transaction the
// caller holds on it.
SqlResult query(const QString& sql, const QVariantList& values)
{
    return KVDataModule->Year().run(sql, values);
}

// The three sums of a student E over the fees that feeFilter selects (a
// condition on T.id_frais whose values are added once per use).
QString studentSums(const std::function<QString(QVariantList&)>& feeFilter, QVariantList& values)
{
    // feeFilter is called once per sum and appends its values each time. The values therefore land
    // in the order TOTAL, TOTAL_A_VERSE, TOTAL_VERSE, matching the placeholders in the text.
    QString sql;
    sql += QStringLiteral("(SELECT COALESCE(SUM(T.montant), 0) FROM Tranche_Eleve TE "
                          "INNER JOIN Tranche T ON T.id = TE.id_tranche AND TE.etat = 'V' "
                          "WHERE TE.mat_eleve = E.mat AND ")
           + feeFilter(values) + QStringLiteral(") AS TOTAL, ");
    sql += QStringLiteral("(SELECT COALESCE(SUM(TE.montant), 0) FROM Tranche_Eleve TE "
                          "INNER JOIN Tranche T ON T.id = TE.id_tranche AND TE.etat = 'V' "
                          "WHERE TE.mat_eleve = E.mat AND ")
           + feeFilter(values) + QStringLiteral(") AS TOTAL_A_VERSE, ");
    // Only payments on valid receipts of the same student count, and only on his valid instalment
    // rows. A cancelled receipt or a withdrawn row adds nothing.
    sql += QStringLiteral("(SELECT COALESCE(SUM(V.montant), 0) FROM Versement V "
                          "INNER JOIN Tranche_Eleve TE ON TE.id = V.ID_TRANCHE_ELEVE AND TE.etat = 'V' "
                          "INNER JOIN Tranche T ON T.id = TE.id_tranche "
                          "INNER JOIN RECU R ON R.numero = V.NUMERO_RECU AND R.mat_eleve = TE.MAT_ELEVE "
                          "AND R.etat = 'V' "
                          "WHERE TE.mat_eleve = E.mat AND ")
           + feeFilter(values) + QStringLiteral(") AS TOTAL_VERSE");
    return sql;
}

// Shared FROM clause; callers append their own WHERE after it.
const QString studentsFrom =
    QStringLiteral(" FROM Eleve E INNER JOIN Personne P ON E.MAT = P.MAT "
                   "INNER JOIN Classe C ON C.CODE = E.idCLASSE "
                   "INNER JOIN Niveau N ON N.code = C.niv INNER JOIN `Section` S ON S.id = N.id_section");

// The filter of the balance list, from the first three flags, then the reduced flag.
QString balanceFilter(bool avecTranches, bool nonEnRegle, bool enRegle, bool avecReduction)
{
    // avecTranches is tested first and nonEnRegle before enRegle, so at most one standing clause
    // is chosen. For example, with avecTranches and nonEnRegle false, enRegle true and
    // avecReduction true, the result is the enRegle HAVING followed by " AND TOTAL - TOTAL_A_VERSE
    // > 0".
    QString clause;
    if (avecTranches) {
        if (nonEnRegle)
            clause = QStringLiteral(" HAVING (TOTAL_A_VERSE IS NOT NULL) AND (TOTAL_VERSE IS NULL OR "
                                    "(TOTAL_VERSE IS NOT NULL  AND (TOTAL_A_VERSE - TOTAL_VERSE) > 0.0))");
        else if (enRegle)
            clause = QStringLiteral(" HAVING (TOTAL_A_VERSE IS NOT NULL) AND (TOTAL_VERSE IS NOT NULL) "
                                    "AND (TOTAL_A_VERSE - TOTAL_VERSE) <= 0.0");
        else
            clause = QStringLiteral(" HAVING TOTAL_A_VERSE IS NOT NULL");
    } else if (nonEnRegle) {
        clause = QStringLiteral(" HAVING (TOTAL_A_VERSE IS NOT NULL AND TOTAL_VERSE IS NULL) OR "
                                "(TOTAL_A_VERSE IS NOT NULL AND TOTAL_VERSE IS NOT NULL  "
                                "AND (TOTAL_A_VERSE - TOTAL_VERSE) > 0.0)");
    } else if (enRegle) {
        clause = QStringLiteral(" HAVING (TOTAL_A_VERSE IS NULL AND TOTAL_VERSE IS NULL) OR "
                                "(TOTAL_A_VERSE IS NOT NULL AND TOTAL_VERSE IS NOT NULL "
                                "AND (TOTAL_A_VERSE - TOTAL_VERSE) <= 0.0)");
    }
    // The reduction test opens the HAVING itself when no standing flag produced one, and is joined
    // with AND otherwise.
    if (avecReduction)
        clause += clause.isEmpty() ? QStringLiteral(" HAVING TOTAL - TOTAL_A_VERSE > 0")
                                   : QStringLiteral(" AND TOTAL - TOTAL_A_VERSE > 0");
    return clause;
}

QString joinIds(const SqlResult& rows, const QString& column)
{
    // The ids are joined with ", " in row order. An empty result gives an empty string.
    QStringList ids;
    for (const QVariant& id : rows.column(column))
        ids.append(id.toString());
    return ids.join(QStringLiteral(", "));
}

} // namespace

BoundStatement BuildSQLListeSoldeEleves(const QString& CodeClasse, const QString& CodeNiveau,
                                        const QString& ListeIdFrais, const QStringList& Matricules,
                                        bool AvecTranches, bool NonEnRegle, bool EnRegle,
                                        bool AvecReduction)
{
    // The fee ids are parsed once and reused by all three sums, each of which binds its own copy
    // of their values.
    const QList<int> ids = ParseFeeIdList(ListeIdFrais);
    BoundStatement statement;
    statement.sql = QStringLiteral(" SELECT E.mat, P.nom, P.pnom, P.tel AS Telephone, C.code AS code_classe, "
                                   "C.lib AS nom_classe, ")
                    + studentSums([&](QVariantList& values) {
                          return FeeIdCondition(QStringLiteral("T.id_frais"), ids, values);
                      }, statement.values)
                    + studentsFrom;
    // An explicit list of students overrides class and level, and skips the balance filter
    // entirely. Each listed student is returned whatever his standing.
    if (!Matricules.isEmpty()) {
        statement.sql += QStringLiteral(" WHERE E.mat IN (") + Placeholders(int(Matricules.size()))
                         + QLatin1Char(')');
        for (const QString& matricule : Matricules)
            statement.values.append(matricule);
    } else {
        // The class is checked before the level, and both are trimmed before binding. When both
        // are blank, every student is listed.
        if (!CodeClasse.trimmed().isEmpty()) {
            statement.sql += QStringLiteral(" WHERE C.code = ?");
            statement.values.append(CodeClasse.trimmed());
        } else if (!CodeNiveau.trimmed().isEmpty()) {
            statement.sql += QStringLiteral(" WHERE N.code = ?");
            statement.values.append(CodeNiveau.trimmed());
        }
        statement.sql += balanceFilter(AvecTranches, NonEnRegle, EnRegle, AvecReduction);
    }
    // The class label comes last in the sort, after the student's own key P.mat.
    statement.sql += QStringLiteral(" ORDER BY P.nom ASC, P.pnom ASC, P.mat ASC, C.lib ASC");
    return statement;
}

// Lists the ids of the fees linked to the levels of the classes holding at least one student of
// the group. The state and optional flag of the link are not checked. The DISTINCT collapses a fee
// shared by several classes.
QString getListeFraisGroupeEleve(int IdGroupeEleve)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        return joinIds(query(QStringLiteral("SELECT DISTINCT F.ID FROM Frais F "
                                            "INNER JOIN FRAIS_NIVEAU FN ON FN.id_frais = F.id "
                                            "INNER JOIN NIVEAU N ON FN.code_niveau = N.code "
                                            "INNER JOIN Classe C ON N.code = C.niv "
                                            "INNER JOIN Eleve E ON C.code = E.idClasse "
                                            "AND E.id_groupeeleve = ? ORDER BY F.ID"),
                             {IdGroupeEleve}),
                       QStringLiteral("ID"));
    });
}

// Lists the groups whose students, taken together, still owe money on the fees this login is
// authorised for.
QString getListeIrregularStudentGroups(const QString& Login)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        QVariantList values;
        const QString perStudent =
            QStringLiteral("SELECT E.id_groupeeleve, ")
            + studentSums([&](QVariantList& bound) {
                  // This filter runs once per sum, so Login is bound three times, in placeholder
                  // order.
                  bound.append(Login);
                  return QStringLiteral("T.id_frais IN (SELECT AV.id_frais FROM Auth_Frais AV "
                                        "WHERE AV.login_utilisateur = ?)");
              }, values)
            + studentsFrom + QStringLiteral(" WHERE E.id_groupeeleve IS NOT NULL");
        // Summed per group; only the group and its sums are selected.
        const QString sql = QStringLiteral("SELECT G.id_groupeeleve, "
                                           "COALESCE(SUM(G.TOTAL), 0) AS TOTAL, "
                                           "COALESCE(SUM(G.TOTAL_A_VERSE), 0) AS TOTAL_A_VERSE, "
                                           "COALESCE(SUM(G.TOTAL_VERSE), 0) AS TOTAL_VERSE FROM (")
                            + perStudent
                            + QStringLiteral(") G GROUP BY G.id_groupeeleve "
                                             "HAVING (TOTAL_A_VERSE > TOTAL_VERSE) ORDER BY G.id_groupeeleve");
        return joinIds(query(sql, values), QStringLiteral("id_groupeeleve"));
    });
}

// Builds a text listing the unpaid fees the login may see, for fees where the student has at least
// one valid instalment row. The amounts owed and already paid are supplied by the server's a_payer
// and deja_payer. The values follow the order of the placeholders: the matricule twice, then the
// login, then the matricule again.
QString getDetailSoldeEleve(const QString& Matricule, const QString& Login)
{
    return Prefixed(PaymentErrors::QueryFailed, [&] {
        const SqlResult fees = query(
            QStringLiteral("SELECT F.id AS id_frais, F.libelle, F.montant, a_payer(F.id, ?) AS a_paye, "
                           "deja_payer(F.id, ?) AS deja_paye "
                           "FROM Frais F INNER JOIN Auth_Frais AV ON ((F.id = AV.id_frais) "
                           "AND (AV.login_utilisateur = ?)) "
                           "WHERE F.ID IN (SELECT DISTINCT T.ID_FRAIS FROM tranche T "
                           "INNER JOIN Tranche_Eleve TE ON ((T.id = TE.id_tranche) AND (TE.mat_eleve = ?) "
                           "AND (TE.etat = 'V'))) "
                           "ORDER BY F.libelle ASC"),
            {Matricule, Matricule, Login, Matricule});
        QString text;
        for (int row = 0; row < fees.size(); ++row) {
            // Amounts are compared as whole cents, so a fee paid to the cent gives a remaining
            // amount of exactly 0 and is skipped.
            const Cents aPayer = CentsOf(fees.value(row, "a_paye"));
            const Cents dejaPaye = CentsOf(fees.value(row, "deja_paye"));
            const Cents remaining = aPayer - dejaPaye;
            if (remaining <= 0)
                continue;
            if (!text.isEmpty())
                text += QStringLiteral(", ");
            // For example, with 150 due and 50 paid, the entry is the label, then 100, then
            // "/150". With nothing paid the "/150" part is left out. An empty text means no
            // visible fee is unpaid.
            text += fees.text(row, "libelle") + QStringLiteral(": ") + GeneralNumberText(FromCents(remaining));
            if (dejaPaye > 0)
                text += QLatin1Char('/') + GeneralNumberText(FromCents(aPayer));
        }
        return text;
    });
}

// Returns the mandatory fees of a student who is not excluded. Each fee needs a valid instalment
// row for him and a valid, non-optional link to his current class's level. Results are sorted by
// priority, then label.
QList<TCFrais> getListeFraisParEleve(const QString& Matricule, int Limit)
{
    return Prefixed(PaymentErrors::QueryFailed, [&] {
        QVariantList values{Matricule, Matricule};
        QString sql = QStringLiteral(
            "SELECT DISTINCT F.id, F.libelle, F.montant, F.priorite, FN.optionnel "
            "FROM Frais F INNER JOIN Tranche T ON F.id = T.id_frais "
            "INNER JOIN Tranche_Eleve TE ON (T.id = TE.id_tranche AND TE.etat = 'V' AND TE.mat_eleve = ?) "
            "INNER JOIN Eleve E ON (E.mat = TE.mat_eleve AND E.mat = ? AND E.exclu = '0') "
            "INNER JOIN Classe C ON E.idclasse = C.code "
            "INNER JOIN Frais_Niveau FN ON (FN.id_frais = F.id AND FN.code_niveau = C.niv "
            "AND FN.etat = 'V' AND FN.optionnel = '0') "
            "ORDER BY F.priorite, F.libelle");
        // A Limit of -1 means no limit. Any other negative value is raised to 0, and LIMIT 0
        // returns no fees.
        if (Limit != -1) {
            sql += QStringLiteral(" LIMIT ?");
            values.append(std::max(Limit, 0));
        }
        const SqlResult rows = query(sql, values);
        QList<TCFrais> fees;
        for (int row = 0; row < rows.size(); ++row)
            fees.append(TCFrais(rows.value(row, "id").toInt(), rows.text(row, "libelle"),
                                FromCents(CentsOf(rows.value(row, "montant"))),
                                rows.value(row, "priorite").toInt()));
        return fees;
    });
}

// Returns the latest payment deadline among the fee's instalments, as dd/MM/yyyy. With no
// instalments, MAX gives NULL, the date is invalid, and the result is an empty string.
QString getDateLimiteFrais(int IdFrais)
{
    return Prefixed(PaymentErrors::QueryFailed, [&] {
        const QDate date = query(QStringLiteral("SELECT max(DATE_LIMITE_PAYEMENT) as dateLimite "
                                                "FROM tranche WHERE id_frais = ?"),
                                 {IdFrais})
                               .value("dateLimite")
                               .toDate();
        return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    });
}
