#include "fees/payments/reports/JournalResumeVersements.h"

namespace JournalResumeVersements {

namespace {

QString state(const ResumeCriteria& c)
{
    return c.annules ? QStringLiteral("A") : QStringLiteral("V");
}

// Which instalment rows a payment may sit on. A valid receipt only pays valid
// rows. A cancelled receipt keeps its payments on rows that a fee withdrawn
// since has cancelled ('A'): the report of cancelled receipts counts them
// all, so that its past totals do not change when a fee is withdrawn today.
QString instalmentRowState(const ResumeCriteria& c, const QString& alias)
{
    return c.annules ? QString() : QStringLiteral(" AND %1.etat='V'").arg(alias);
}

// The piece's condition on a section code and a level rank (either may be
// NULL on a damaged year, and a NULL rank still sorts as one group).
QString inPiece(const QString& section, const QString& rank, const ResumePiece& piece, QVariantList& values)
{
    values << piece.codeSection << piece.ordreNiveau;
    return QStringLiteral("%1 <=> ? AND %2 <=> ?").arg(section, rank);
}

// The cashier, the students left out and the piece's classes, in both subqueries.
QString filters(const ResumeCriteria& c, const std::optional<ResumePiece>& piece, QVariantList& values)
{
    QString sql;
    if (piece) {
        sql += QStringLiteral("\nAND E.idclasse IN (SELECT PC.code FROM Classe PC INNER JOIN Niveau PN ON PN.code = PC.niv "
                              "INNER JOIN `Section` PS ON PS.id = PN.id_section WHERE ")
               + inPiece(QStringLiteral("PS.code"), QStringLiteral("PN.ordre"), *piece, values) + QLatin1Char(')');
    }
    if (!c.login.isEmpty()) {
        sql += QStringLiteral(" AND R.login_utilisateur = ?");
        values.append(c.login);
    }
    if (c.ignorerSuspendus)
        sql += QStringLiteral(" AND E.exclu = '0'");
    return sql;
}

// Each class's paying students, in one pass over the period's receipts
// grouped by class: a subquery per class would read the period once for each.
QString payingStudents(const ResumeCriteria& c, const std::optional<ResumePiece>& piece, QVariantList& values)
{
    QString sql = QStringLiteral(
        "(SELECT E.idclasse AS classe, COUNT(DISTINCT E.mat) AS effectif\n"
        "FROM Recu R INNER JOIN Eleve E ON E.mat = R.mat_eleve\n"
        "WHERE R.etat = ? AND R.date BETWEEN ? AND ?");
    values << state(c) << c.debut << c.fin;
    if (c.idFrais) {
        // A receipt counts when one of its payments went to the fee.
        sql += QStringLiteral(
            "\nAND EXISTS (SELECT 1 FROM Versement V INNER JOIN tranche_eleve TTE ON (TTE.id = V.ID_TRANCHE_ELEVE")
            + instalmentRowState(c, QStringLiteral("TTE"))
            + QStringLiteral(" AND TTE.mat_eleve = R.mat_eleve)\n"
                             "INNER JOIN Tranche TT ON TT.id = TTE.ID_TRANCHE AND TT.id_frais = ?\n"
                             "WHERE V.numero_recu = R.numero)");
        values << *c.idFrais;
    }
    return sql + filters(c, piece, values) + QStringLiteral("\nGROUP BY E.idclasse) P");
}

// What each class paid in the period, in one pass grouped by class. The
// instalment (never deleted) is read only to keep one fee: its join costs a
// look-up per payment of the period.
QString amountPaid(const ResumeCriteria& c, const std::optional<ResumePiece>& piece, QVariantList& values)
{
    QString sql = QStringLiteral(
        "(SELECT E.idclasse AS classe, SUM(V.montant) AS total\n"
        "FROM Recu R INNER JOIN Versement V ON V.NUMERO_RECU = R.numero\n"
        "INNER JOIN Eleve E ON E.mat = R.mat_eleve\n"
        "INNER JOIN tranche_eleve TE ON (TE.id = V.ID_TRANCHE_ELEVE AND TE.MAT_ELEVE = E.mat")
        + instalmentRowState(c, QStringLiteral("TE")) + QStringLiteral(")\n");
    if (c.idFrais) {
        sql += QStringLiteral("INNER JOIN Tranche T ON T.id = TE.ID_TRANCHE AND T.id_frais = ?\n");
        values << *c.idFrais;
    }
    sql += QStringLiteral("WHERE R.etat = ? AND R.date BETWEEN ? AND ?");
    values << state(c) << c.debut << c.fin;
    return sql + filters(c, piece, values) + QStringLiteral("\nGROUP BY E.idclasse) M");
}

} // namespace

BoundStatement Query(const ResumeCriteria& c, const std::optional<ResumePiece>& piece)
{
    BoundStatement statement;
    statement.sql = QStringLiteral("SELECT S.code AS code_section, S.libelle AS Libelle_section, N.code AS code_niveau, "
                                   "N.nom AS nom_niveau,\nN.ordre, C.code AS code_classe, C.lib AS nom_classe,\n"
                                   "COALESCE(P.effectif, 0) AS effectif, COALESCE(M.total, 0) AS TOTAL_VERSE\n"
                                   "FROM Classe C INNER JOIN Niveau N ON N.code = C.niv "
                                   "INNER JOIN `Section` S ON S.id=N.id_section\nLEFT JOIN ");
    statement.sql += payingStudents(c, piece, statement.values);
    statement.sql += QStringLiteral(" ON P.classe = C.code\nLEFT JOIN ");
    statement.sql += amountPaid(c, piece, statement.values);
    statement.sql += QStringLiteral(" ON M.classe = C.code");
    if (piece)
        statement.sql += QStringLiteral("\nWHERE ") + inPiece(QStringLiteral("S.code"), QStringLiteral("N.ordre"), *piece, statement.values);
    if (c.positifsSeulement)
        statement.sql += QStringLiteral("\nHAVING (TOTAL_VERSE IS NOT NULL AND TOTAL_VERSE > 0.0)");
    statement.sql += QStringLiteral("\nORDER BY code_section ASC, N.ordre ASC, C.lib ASC, C.code ASC");
    return statement;
}

BoundStatement PiecesQuery()
{
    return {QStringLiteral("SELECT S.code AS code_section, N.ordre FROM Classe C INNER JOIN Niveau N ON N.code = C.niv "
                           "INNER JOIN `Section` S ON S.id = N.id_section GROUP BY S.code, N.ordre "
                           "ORDER BY S.code ASC, N.ordre ASC"),
            {}};
}

QString Title(const ResumeCriteria& c)
{
    QString title = (c.annules ? QStringLiteral("Versements annulés période du ") : QStringLiteral("Versements période du "))
                    + c.debut.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" au ")
                    + c.fin.toString(QStringLiteral("dd/MM/yyyy"));
    if (c.idFrais)
        title += QStringLiteral("\r\n") + c.libelleFrais;
    return title;
}

} // namespace JournalResumeVersements
