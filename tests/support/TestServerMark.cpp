/*
 * Decides whether a server belongs to the tests with one query on information_schema.SCHEMATA, run
 * through the administration runner. The query looks for the mark database, `orvane`, or any
 * database whose name starts with bd_. The result is an empty string when the server may be used,
 * or a refusal naming the server and the databases found.
 */
#include "support/TestServerMark.h"
#include "platform/sql/SqlRunner.h"

#include <QStringList>

namespace TestServerMark {

QString Claim(const SqlRunner& admin, const QString& server)
{
    const SqlResult found = admin.run(
        QStringLiteral("SELECT SCHEMA_NAME AS name FROM information_schema.SCHEMATA "
                       "WHERE SCHEMA_NAME = ? OR SCHEMA_NAME = 'orvane' OR SCHEMA_NAME LIKE 'bd\\_%' "
                       "ORDER BY SCHEMA_NAME"),
        {Database});
    QStringList school;
    for (int row = 0; row < found.size(); ++row) {
        const QString name = found.text(row, "name");
        // Finding the mark accepts the server at once, even when school databases are listed
        // alongside it.
        if (name == Database)
            return {};
        school.append(name);
    }
    // A server with neither the mark nor any school database is marked here, so later claims
    // accept it through the first branch.
    if (school.isEmpty()) {
        admin.run(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1`").arg(Database));
        return {};
    }
    return QStringLiteral("Serveur %1 refusé pour les tests : il contient %2 sans la marque d'un serveur de "
                          "tests (la base %3). Ce peut être le serveur d'un établissement : rien n'y a été "
                          "supprimé ni changé.\nLancez les tests sur leur propre serveur (tools/test.sh) ; si ce "
                          "serveur ne sert qu'aux tests, marquez-le d'abord : tools/db-server.sh mark-test.")
        .arg(server, school.join(QStringLiteral(", ")), Database);
}

} // namespace TestServerMark
