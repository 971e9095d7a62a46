#include "students/bulk/DoublonsEleves.h"

#include "data/KVDataModuleU.h"
#include "platform/report/ReportMask.h"
#include "platform/sql/SqlRunner.h"
#include "students/record/StudentFormParts.h"

#include <QDate>

namespace {

// Every member of every duplicate key in one statement: the keys are grouped
// once in a derived table and the students joined to it, so that a year of a
// thousand duplicate keys costs one round trip rather than one per key. The
// groups come in key order (the order in which the grouped keys come), their
// members in the order of their name, first name, birth and standing.
QString memberSql(DoublonsEleves::Critere critere)
{
    QString sql = QStringLiteral(
        "SELECT E.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS nomp, P.nom, P.pnom, E.dnais, "
        "E.lnais, E.sexe, E.idclasse, IF(E.en_regle = '1', 'Oui', 'Non') AS en_regle,\r\n"
        "(SELECT SUM(R.montant_du_versement) FROM recu R WHERE R.mat_eleve = E.mat AND R.etat = 'V') AS montant_verse\r\n"
        "FROM eleve E, personne P,\r\n"
        "(SELECT REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, '', P.pnom)), ' ', '') AS nom_prenom\r\n"
        " FROM personne P, eleve E WHERE P.mat = E.mat GROUP BY nom_prenom HAVING COUNT(*) > 1) K\r\n"
        "WHERE E.mat = P.mat AND REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, '', P.pnom)), ' ', '') = K.nom_prenom\r\n");
    sql += critere == DoublonsEleves::ParNomPrenom
               ? QStringLiteral("AND TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) LIKE ?\r\n")
               : QStringLiteral("AND P.mat LIKE ?\r\n");
    return sql + QStringLiteral("ORDER BY K.nom_prenom, nom ASC, pnom ASC, dnais ASC, lnais ASC, E.en_regle ASC, E.mat");
}

DoublonsEleves::Ligne line(const SqlResult& members, int row)
{
    const auto text = [&](const char* column) { return members.text(row, QLatin1String(column)); };
    const QVariant paid = members.value(row, QStringLiteral("montant_verse"));
    return {text("mat"),
            text("nomp"),
            ShortDateText(members.value(row, QStringLiteral("dnais")).toDate()),
            text("lnais"),
            text("sexe"),
            text("idclasse"),
            text("en_regle"),
            ReportMask::FormatNumber(paid.isNull() ? 0.0 : paid.toDouble(), QStringLiteral("#,##0.00"))};
}

} // namespace

QList<DoublonsEleves::Ligne> DoublonsEleves::Rechercher(Critere critere, const QString& texte)
{
    const SqlRunner year = KVDataModule->Year();
    // A prefix match on what the user typed; his % and _ are taken as letters.
    const QString pattern = EscapeLikePattern(texte.trimmed()) + QLatin1Char('%');
    const SqlResult members = year.run(memberSql(critere), {pattern});
    QList<Ligne> lines;
    lines.reserve(members.size());
    for (int row = 0; row < members.size(); ++row)
        lines.append(line(members, row));
    return lines;
}
