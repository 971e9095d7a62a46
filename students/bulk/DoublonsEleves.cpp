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

// Up to this many members, a search names them to the server, which then
// reads only them. Past it, naming them would cost more than it spares (a
// statement of thousands of values to send and parse, when most students of
// the year are members): the server reads every student the text matches,
// in one pass, and the members are kept here. Both give the same lines.
constexpr int membersNamedAtMost = 500;

QString memberSql(DoublonsEleves::Critere critere, int named)
{
    QString sql = QStringLiteral(
        "SELECT E.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS nomp, P.nom, P.pnom, E.dnais, "
        "E.lnais, E.sexe, E.idclasse, IF(E.en_regle = '1', 'Oui', 'Non') AS en_regle,\r\n"
        "(SELECT SUM(R.montant_du_versement) FROM recu R WHERE R.mat_eleve = E.mat AND R.etat = 'V') AS montant_verse\r\n"
        "FROM eleve E, personne P\r\n"
        "WHERE E.mat = P.mat\r\n");
    if (named > 0)
        sql += QStringLiteral("AND E.mat IN (%1)\r\n").arg(Placeholders(named));
    sql += critere == DoublonsEleves::ParNomPrenom
               ? QStringLiteral("AND TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) LIKE ?\r\n")
               : QStringLiteral("AND P.mat LIKE ?\r\n");
    return sql + QStringLiteral("ORDER BY nom ASC, pnom ASC, dnais ASC, lnais ASC, E.en_regle ASC, E.mat");
}

// The grid line of each row, its columns found once for all rows. Dates of
// birth and amounts paid repeat across a year's students (the same fees paid
// in the same parts), so each is formatted once.
class LineReader {
public:
    explicit LineReader(const SqlResult& members) : m_members(members)
    {
        for (const char* name : {"mat", "nomp", "dnais", "lnais", "sexe", "idclasse", "en_regle", "montant_verse"})
            m_columns.append(members.indexOf(QLatin1String(name)));
    }

    QString matricule(int row) const { return text(row, 0); }

    DoublonsEleves::Ligne line(int row)
    {
        return {text(row, 0), text(row, 1), birthText(row), text(row, 3),
                text(row, 4), text(row, 5), text(row, 6), paidText(row)};
    }

private:
    QString birthText(int row)
    {
        const QDate birth = m_members.value(row, m_columns[2]).toDate();
        auto known = m_dates.constFind(birth.toJulianDay());
        if (known == m_dates.constEnd())
            known = m_dates.insert(birth.toJulianDay(), ShortDateText(birth));
        return *known;
    }

    QString paidText(int row)
    {
        const QVariant paid = m_members.value(row, m_columns[7]);
        const double amount = paid.isNull() ? 0.0 : paid.toDouble();
        auto known = m_amounts.constFind(amount);
        if (known == m_amounts.constEnd())
            known = m_amounts.insert(amount, ReportMask::FormatNumber(amount, QStringLiteral("#,##0.00")));
        return *known;
    }

    QString text(int row, int column) const { return m_members.value(row, m_columns[column]).toString(); }

    const SqlResult& m_members;
    QList<int> m_columns;
    QHash<qint64, QString> m_dates;  // by Julian day
    QHash<double, QString> m_amounts;
};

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
    // A school's names repeat (a few thousand for 30,000 students): each
    // name's key is made once, character by character, then looked up.
    QHash<QString, QString> keyOfName;
    for (int row = 0; row < names.size(); ++row) {
        const QString name = names.value(row, nom).toString();
        const QString firstNames = names.value(row, pnom).toString();
        const QString whole = name + QChar(0) + firstNames;
        auto key = keyOfName.constFind(whole);
        if (key == keyOfName.constEnd())
            key = keyOfName.insert(whole, ElevesHomonymes::Cle(name, firstNames));
        keyed.emplace_back(*key, names.value(row, mat).toString());
    }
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
    for (int groupe = 0; groupe < groupes.size(); ++groupe) {
        for (const QString& matricule : groupes[groupe])
            groupOf.insert(matricule, groupe);
    }
    if (groupOf.isEmpty())
        return {};
    QVariantList values;
    const bool named = groupOf.size() <= membersNamedAtMost;
    if (named) {
        for (const QStringList& members : groupes) {
            for (const QString& matricule : members)
                values.append(matricule);
        }
    }
    // A prefix match on what the user typed; his % and _ are taken as letters.
    values.append(EscapeLikePattern(texte.trimmed()) + QLatin1Char('%'));
    const SqlResult members = KVDataModule->Year().run(memberSql(critere, int(values.size()) - 1), values);
    // Group by group, each in the order the server gave its members.
    LineReader reader(members);
    QList<QList<Ligne>> byGroup(groupes.size());
    for (int row = 0; row < members.size(); ++row) {
        const auto groupe = groupOf.constFind(reader.matricule(row));
        if (groupe != groupOf.constEnd())
            byGroup[*groupe].append(reader.line(row));
    }
    QList<Ligne> lines;
    lines.reserve(members.size());
    for (QList<Ligne>& group : byGroup)
        lines.append(std::move(group));
    return lines;
}
