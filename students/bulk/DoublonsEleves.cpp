#include "students/bulk/DoublonsEleves.h"

#include "data/KVDataModuleU.h"
#include "platform/report/ReportMask.h"
#include "platform/sql/SqlRunner.h"
#include "students/record/ElevesHomonymes.h"
#include "students/record/StudentFormParts.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

QString memberSql(DoublonsEleves::Critere critere, int members)
{
    QString sql = QStringLiteral(
        "SELECT E.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS nomp, P.nom, P.pnom, E.dnais, "
        "E.lnais, E.sexe, E.idclasse, IF(E.en_regle = '1', 'Oui', 'Non') AS en_regle,\r\n"
        "(SELECT SUM(R.montant_du_versement) FROM recu R WHERE R.mat_eleve = E.mat AND R.etat = 'V') AS montant_verse\r\n"
        "FROM eleve E, personne P\r\n"
        "WHERE E.mat = P.mat AND E.mat IN (%1)\r\n")
                      .arg(Placeholders(members));
    sql += critere == DoublonsEleves::ParNomPrenom
               ? QStringLiteral("AND TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) LIKE ?\r\n")
               : QStringLiteral("AND P.mat LIKE ?\r\n");
    return sql + QStringLiteral("ORDER BY nom ASC, pnom ASC, dnais ASC, lnais ASC, E.en_regle ASC, E.mat");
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

DoublonsEleves::Groupes DoublonsEleves::Lire()
{
    const SqlResult names = KVDataModule->Year().run(
        QStringLiteral("SELECT E.mat, P.nom, P.pnom FROM eleve E, personne P WHERE E.mat = P.mat"));
    const int mat = names.indexOf(QStringLiteral("mat"));
    const int nom = names.indexOf(QStringLiteral("nom"));
    const int pnom = names.indexOf(QStringLiteral("pnom"));
    std::vector<std::pair<QString, QString>> keyed;  // key, matricule
    keyed.reserve(names.size());
    for (int row = 0; row < names.size(); ++row)
        keyed.emplace_back(ElevesHomonymes::Cle(names.value(row, nom).toString(), names.value(row, pnom).toString()),
                           names.value(row, mat).toString());
    std::sort(keyed.begin(), keyed.end());
    Groupes groupes;
    for (std::size_t first = 0; first < keyed.size();) {
        std::size_t end = first + 1;
        while (end < keyed.size() && keyed[end].first == keyed[first].first)
            ++end;
        if (end - first > 1) {
            QStringList members;
            for (std::size_t i = first; i < end; ++i)
                members.append(keyed[i].second);
            groupes.append(members);
        }
        first = end;
    }
    return groupes;
}

QList<DoublonsEleves::Ligne> DoublonsEleves::Rechercher(const Groupes& groupes, Critere critere, const QString& texte)
{
    QHash<QString, int> groupOf;
    QVariantList values;
    for (int groupe = 0; groupe < groupes.size(); ++groupe) {
        for (const QString& matricule : groupes[groupe]) {
            groupOf.insert(matricule, groupe);
            values.append(matricule);
        }
    }
    if (values.isEmpty())
        return {};
    // A prefix match on what the user typed; his % and _ are taken as letters.
    values.append(EscapeLikePattern(texte.trimmed()) + QLatin1Char('%'));
    const SqlResult members = KVDataModule->Year().run(memberSql(critere, int(values.size()) - 1), values);
    QList<Ligne> lines;
    lines.reserve(members.size());
    for (int row = 0; row < members.size(); ++row)
        lines.append(line(members, row));
    // Group by group, each in the order the server gave its members.
    std::stable_sort(lines.begin(), lines.end(), [&](const Ligne& left, const Ligne& right) {
        return groupOf.value(left.value(0)) < groupOf.value(right.value(0));
    });
    return lines;
}
