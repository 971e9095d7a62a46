#pragma once

// The nodes of a cluster the soak spreads its cashiers over (host:port each),
// looked at one by one once the cashiers are done: whether every node applied
// the cluster's last write set, and whether their money tables hold the same
// rows. A node still applying write sets would show rows "missing" that are
// only late: the comparison waits for the nodes to be alike first.

#include "BenchDatabase.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"

#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>

namespace Bench {

// The tables a payment or a cancellation writes, with the columns that order
// (and name) their rows.
struct MoneyTable {
    QString name;
    QString key;
};

inline const QList<MoneyTable>& MoneyTables()
{
    static const QList<MoneyTable> tables{
        {QStringLiteral("recu"), QStringLiteral("numero")},
        {QStringLiteral("versement"), QStringLiteral("id")},
        {QStringLiteral("eleve"), QStringLiteral("mat")},
        {QStringLiteral("solde_eleve_frais"), QStringLiteral("mat_eleve, id_frais")},
        {QStringLiteral("recu_frais"), QStringLiteral("id")},
        {QStringLiteral("verse_tranche_eleve"), QStringLiteral("id_tranche_eleve")},
        {QStringLiteral("compteur_recu"), QStringLiteral("id")},
    };
    return tables;
}

// The program's account on one node, its year database selected.
inline ConnectionSettings NodeSettings(const QString& server, const QString& year)
{
    ConnectionSettings settings = ServerSettings(YearDatabaseName(year));
    settings.server = server.section(QLatin1Char(':'), 0, 0);
    settings.port = server.section(QLatin1Char(':'), 1, 1);
    return settings;
}

// A connection of its own to each node, every read of it causal (it waits
// until the node applied what the cluster committed before it); closed when
// this goes.
class NodeConnections {
public:
    NodeConnections(const QStringList& servers, const QString& year) : m_servers(servers)
    {
        for (qsizetype i = 0; i < servers.size(); ++i) {
            ApplyConnectionSettings(name(i), NodeSettings(servers[i], year), ConnectionUse::Fixture);
            node(i).run(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
        }
    }
    ~NodeConnections()
    {
        for (qsizetype i = 0; i < m_servers.size(); ++i)
            QSqlDatabase::removeDatabase(name(i));
    }
    NodeConnections(const NodeConnections&) = delete;
    NodeConnections& operator=(const NodeConnections&) = delete;

    qsizetype size() const { return m_servers.size(); }
    SqlRunner node(qsizetype i) const { return SqlRunner(name(i)); }
    // "nœud 2 (127.0.0.1:3512)", as the soak names a node in what it reports.
    QString label(qsizetype i) const
    {
        return QStringLiteral("nœud %1 (%2)").arg(i + 1).arg(m_servers[i]);
    }

private:
    static QString name(qsizetype i) { return QStringLiteral("SoakNode%1").arg(i + 1); }
    QStringList m_servers;
};

inline QString LastCommitted(const SqlRunner& node)
{
    return node.run(QStringLiteral("SHOW STATUS LIKE 'wsrep_last_committed'")).text("Value");
}

// Waits (a minute at most) until every node has applied the same last write
// set, seen twice alike a moment apart; what remains unlike is reported.
inline QStringList WaitForNodesAlike(const NodeConnections& nodes)
{
    QStringList seen;
    QStringList previous;
    for (int pass = 0; pass < 120; ++pass) {
        seen.clear();
        for (qsizetype i = 0; i < nodes.size(); ++i)
            seen.append(LastCommitted(nodes.node(i)));
        if (seen.size() == 1 || (QSet<QString>(seen.cbegin(), seen.cend()).size() == 1 && seen == previous))
            return {};
        previous = seen;
        QThread::msleep(500);
    }
    QStringList problems;
    for (qsizetype i = 0; i < nodes.size(); ++i)
        problems.append(QStringLiteral("%1 : dernier jeu d'écritures appliqué %2, toujours différent des autres "
                                       "nœuds après une minute")
                            .arg(nodes.label(i), seen.value(i)));
    return problems;
}

// A table's rows on one node: its key's text to the whole row's.
inline QMap<QString, QString> RowsByKey(const SqlRunner& node, const MoneyTable& table)
{
    const QStringList keyColumns = table.key.split(QStringLiteral(", "));
    const SqlResult rows = node.run(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table.name, table.key));
    QMap<QString, QString> byKey;
    for (const SqlRow row : rows.rows) {
        QStringList key;
        for (const QString& column : keyColumns)
            key.append(row.value(column).toString());
        QStringList values;
        for (int column = 0; column < row.count(); ++column)
            values.append(row.isNull(column) ? QStringLiteral("NULL") : row.value(column).toString());
        byKey.insert(key.join(QLatin1Char('/')), values.join(QLatin1Char('|')));
    }
    return byKey;
}

// The rows in which a node's table differs from the first node's, the first
// few of them shown both ways.
inline QStringList RowsThatDiffer(const NodeConnections& nodes, qsizetype other, const MoneyTable& table)
{
    constexpr int shown = 8;
    const QMap<QString, QString> first = RowsByKey(nodes.node(0), table);
    const QMap<QString, QString> theirs = RowsByKey(nodes.node(other), table);
    QStringList keys = first.keys() + theirs.keys();
    keys.removeDuplicates();
    std::sort(keys.begin(), keys.end());
    QStringList differing;
    for (const QString& key : keys)
        if (first.value(key) != theirs.value(key))
            differing.append(key);
    QStringList problems{QStringLiteral("%1 : table %2, %3 lignes différentes du nœud 1")
                             .arg(nodes.label(other), table.name)
                             .arg(differing.size())};
    for (const QString& key : differing.mid(0, shown))
        problems.append(QStringLiteral("%1 : %2 [%3] nœud 1 : %4 ; ici : %5")
                            .arg(nodes.label(other), table.name, key,
                                 first.value(key, QStringLiteral("absente")),
                                 theirs.value(key, QStringLiteral("absente"))));
    return problems;
}

// Every node's money tables against the first node's: by checksum, then, for
// a table whose checksums differ, row by row.
inline QStringList CompareMoneyTables(const NodeConnections& nodes)
{
    QStringList problems;
    for (const MoneyTable& table : MoneyTables()) {
        const QString checksum = QStringLiteral("CHECKSUM TABLE %1").arg(table.name);
        const QString first = nodes.node(0).run(checksum).text("Checksum");
        for (qsizetype i = 1; i < nodes.size(); ++i)
            if (nodes.node(i).run(checksum).text("Checksum") != first)
                problems.append(RowsThatDiffer(nodes, i, table));
    }
    return problems;
}

} // namespace Bench
