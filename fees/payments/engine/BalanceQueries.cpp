#include "fees/payments/engine/BalanceQueries.h"
#include "fees/payments/engine/BalanceSummary.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"

#include <QStringList>

#include <algorithm>
#include <functional>

using PaymentErrors::Prefixed;

namespace {

SqlResult query(const QString& sql, const QVariantList& values)
{
    return KVDataModule->Year().run(sql, values);
}

// A condition on the given student column that keeps the sums to the
// students listed, so that a class or a few students are summed alone; empty
// for the whole year.
using StudentScope = std::function<QString(QVariantList&, const QString& column)>;

// The three sums of each student E over the fees that feeFilter selects (a
// condition on the fee id column it is given, whose values are added once per
// use), as a join that gives D.TOTAL, D.TOTAL_A_VERSE and D.TOTAL_VERSE (NULL
// for a student with nothing summed). They are read from the balance summary,
// one row per student and fee that the year database's triggers keep equal to
// the instalment and payment rows, in student order along its primary key
// (summed once for all students: connections never split a derived table per
// outer row).
QString studentSumsJoins(const std::function<QString(QVariantList&, const QString& column)>& feeFilter,
                         const StudentScope& scope, QVariantList& values)
{
    QString sql = QStringLiteral(" LEFT JOIN (SELECT SF.mat_eleve, SUM(SF.total) AS TOTAL, "
                                 "SUM(SF.montant_a_verser) AS TOTAL_A_VERSE, SUM(SF.montant_verse) AS TOTAL_VERSE "
                                 "FROM ")
                  + BalanceSummary::Table + QStringLiteral(" SF WHERE ")
                  + feeFilter(values, QStringLiteral("SF.id_frais"));
    const QString condition = scope ? scope(values, QStringLiteral("SF.mat_eleve")) : QString();
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND ") + condition;
    return sql + QStringLiteral(" GROUP BY SF.mat_eleve) D ON D.mat_eleve = E.mat");
}

// The sums as the lists show them: zero where nothing was summed.
const QString sumTotal = QStringLiteral("COALESCE(D.TOTAL, 0)");
const QString sumDue = QStringLiteral("COALESCE(D.TOTAL_A_VERSE, 0)");
const QString sumPaid = QStringLiteral("COALESCE(D.TOTAL_VERSE, 0)");

const QString studentsFrom =
    QStringLiteral(" FROM Eleve E INNER JOIN Personne P ON E.MAT = P.MAT "
                   "INNER JOIN Classe C ON C.CODE = E.idCLASSE "
                   "INNER JOIN Niveau N ON N.code = C.niv INNER JOIN `Section` S ON S.id = N.id_section");

// The conditions of the balance list, from the first three flags, then the
// reduced flag. The sums are never NULL, so owing is what is due less what
// was paid above zero, and owing nothing is the rest; the with-instalments
// flag narrows nothing.
QStringList balanceFilter(bool nonEnRegle, bool enRegle, bool avecReduction)
{
    QStringList conditions;
    if (nonEnRegle)
        conditions.append(QStringLiteral("(%1 - %2) > 0").arg(sumDue, sumPaid));
    else if (enRegle)
        conditions.append(QStringLiteral("(%1 - %2) <= 0").arg(sumDue, sumPaid));
    if (avecReduction)
        conditions.append(QStringLiteral("(%1 - %2) > 0").arg(sumTotal, sumDue));
    return conditions;
}

QString joinIds(const SqlResult& rows, const QString& column)
{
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
    // The sums are never NULL: "with instalments" narrows nothing here.
    Q_UNUSED(AvecTranches);
    StudentBalanceFilter filter;
    filter.idsFrais = ParseFeeIdList(ListeIdFrais);
    filter.codeClasse = CodeClasse.trimmed();
    filter.codeNiveau = CodeNiveau.trimmed();
    filter.matricules = Matricules;
    filter.nonEnRegle = NonEnRegle;
    filter.enRegle = EnRegle;
    filter.avecReduction = AvecReduction;
    return StudentBalanceQuery(filter);
}

BoundStatement StudentBalanceQuery(const StudentBalanceFilter& filter)
{
    const QString& classe = filter.codeClasse;
    const QString& niveau = filter.codeNiveau;
    // Which students are listed: the sums are worked out for them alone.
    StudentScope scope;
    QStringList conditions;
    QVariantList scopeValues;
    if (!filter.matricules.isEmpty()) {
        for (const QString& matricule : filter.matricules)
            scopeValues.append(matricule);
        const QString marks = Placeholders(int(filter.matricules.size()));
        conditions.append(QStringLiteral("E.mat IN (") + marks + QLatin1Char(')'));
        // The placeholders are kept by the condition: it is written after this block.
        scope = [&scopeValues, marks](QVariantList& values, const QString& column) {
            values += scopeValues;
            return column + QStringLiteral(" IN (") + marks + QLatin1Char(')');
        };
    } else if (!classe.isEmpty()) {
        scopeValues.append(classe);
        conditions.append(QStringLiteral("C.code = ?"));
        scope = [&](QVariantList& values, const QString& column) {
            values.append(classe);
            return column + QStringLiteral(" IN (SELECT SE.mat FROM Eleve SE WHERE SE.idCLASSE = ?)");
        };
    } else if (!niveau.isEmpty()) {
        scopeValues.append(niveau);
        conditions.append(QStringLiteral("N.code = ?"));
        scope = [&](QVariantList& values, const QString& column) {
            values.append(niveau);
            return column + QStringLiteral(" IN (SELECT SE.mat FROM Eleve SE "
                                           "INNER JOIN Classe SC ON SC.code = SE.idCLASSE WHERE SC.niv = ?)");
        };
    }
    // Given matricules, exactly those students: the flags filter nothing.
    if (filter.matricules.isEmpty()) {
        conditions += balanceFilter(filter.nonEnRegle, filter.enRegle, filter.avecReduction);
        if (filter.avecTranches)
            conditions.append(sumTotal + QStringLiteral(" > 0"));
        if (filter.actifsSeulement)
            conditions.append(QStringLiteral("E.exclu = '0'"));
    }

    BoundStatement statement;
    statement.sql = QStringLiteral("SELECT E.mat, P.nom, P.pnom, P.tel AS Telephone, C.code AS code_classe, "
                                   "C.lib AS nom_classe, %1 AS TOTAL, %2 AS TOTAL_A_VERSE, %3 AS TOTAL_VERSE")
                        .arg(sumTotal, sumDue, sumPaid)
                    + studentsFrom
                    + studentSumsJoins([&](QVariantList& values, const QString& column) {
                          return FeeIdCondition(column, filter.idsFrais, values);
                      }, scope, statement.values);
    if (!conditions.isEmpty())
        statement.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    statement.values += scopeValues;
    statement.sql += QStringLiteral(" ORDER BY P.nom ASC, P.pnom ASC, P.mat ASC, C.lib ASC");
    return statement;
}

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

QString getListeIrregularStudentGroups(const QString& Login)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        QVariantList values;
        const QString joins = studentSumsJoins(
            [&](QVariantList& bound, const QString& column) {
                bound.append(Login);
                return column + QStringLiteral(" IN (SELECT AV.id_frais FROM Auth_Frais AV "
                                               "WHERE AV.login_utilisateur = ?)");
            },
            [](QVariantList&, const QString& column) {
                return column
                       + QStringLiteral(" IN (SELECT SE.mat FROM Eleve SE WHERE SE.id_groupeeleve IS NOT NULL)");
            },
            values);
        // Summed per group; only the group and its sums are selected.
        const QString sql = QStringLiteral("SELECT E.id_groupeeleve, SUM(%1) AS TOTAL, SUM(%2) AS TOTAL_A_VERSE, "
                                           "SUM(%3) AS TOTAL_VERSE")
                                .arg(sumTotal, sumDue, sumPaid)
                            + studentsFrom + joins
                            + QStringLiteral(" WHERE E.id_groupeeleve IS NOT NULL GROUP BY E.id_groupeeleve "
                                             "HAVING SUM(%1) > SUM(%2) ORDER BY E.id_groupeeleve")
                                  .arg(sumDue, sumPaid);
        return joinIds(query(sql, values), QStringLiteral("id_groupeeleve"));
    });
}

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
            const Cents aPayer = CentsOf(fees.value(row, "a_paye"));
            const Cents dejaPaye = CentsOf(fees.value(row, "deja_paye"));
            const Cents remaining = aPayer - dejaPaye;
            if (remaining <= 0)
                continue;
            if (!text.isEmpty())
                text += QStringLiteral(", ");
            text += fees.text(row, "libelle") + QStringLiteral(": ") + GeneralNumberText(FromCents(remaining));
            if (dejaPaye > 0)
                text += QLatin1Char('/') + GeneralNumberText(FromCents(aPayer));
        }
        return text;
    });
}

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
