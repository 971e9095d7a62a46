#pragma once

#include "support/TestServer.h"

#include <QProcess>
#include <QStringList>

// Runs one of tools/ scripts that change a school's server, on the test
// server with the administration account, its input empty (nothing asked).
struct AdminScriptRun {
    int exitCode = -1;
    QString output;   // what it printed on its standard output
    QString errors;   // and on its error output
};

inline AdminScriptRun RunAdminScript(const QString& script, const QStringList& arguments)
{
    const ConnectionSettings admin = TestServer::instance().adminSettings(QStringLiteral("orvane"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVANE_DB_HOST"), admin.server);
    environment.insert(QStringLiteral("ORVANE_DB_PORT"), admin.port);
    environment.insert(QStringLiteral("ORVANE_DB_ADMIN_USER"), admin.user);
    environment.insert(QStringLiteral("ORVANE_DB_ADMIN_PASSWORD"), admin.password);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("bash"), QStringList{QStringLiteral(ORVANE_SOURCE_DIR "/tools/") + script} + arguments);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
