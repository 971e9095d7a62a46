#pragma once

#include "support/TestServer.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

// Runs one of tools/ scripts that change a school's server, on the test
// server with the administration account, its input empty (nothing asked).
struct AdminScriptRun {
    int exitCode = -1;
    QString output;   // what it printed on its standard output
    QString errors;   // and on its error output
};

// The script started and left running (for a case that meets it half-way);
// the process is the script's own shell, as a school's terminal runs it. The
// variables given are added to its environment.
inline std::unique_ptr<QProcess> StartAdminScript(const QString& script, const QStringList& arguments,
                                                  const QMap<QString, QString>& variables = {})
{
    const ConnectionSettings admin = TestServer::instance().adminSettings(QStringLiteral("orvane"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVANE_DB_HOST"), admin.server);
    environment.insert(QStringLiteral("ORVANE_DB_PORT"), admin.port);
    environment.insert(QStringLiteral("ORVANE_DB_ADMIN_USER"), admin.user);
    environment.insert(QStringLiteral("ORVANE_DB_ADMIN_PASSWORD"), admin.password);
    for (auto variable = variables.begin(); variable != variables.end(); ++variable)
        environment.insert(variable.key(), variable.value());
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(QStringLiteral("bash"),
                   QStringList{QStringLiteral(ORVANE_SOURCE_DIR "/tools/") + script} + arguments);
    process->waitForStarted();
    return process;
}

inline AdminScriptRun FinishAdminScript(QProcess& process)
{
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

inline AdminScriptRun RunAdminScript(const QString& script, const QStringList& arguments,
                                     const QMap<QString, QString>& variables = {})
{
    return FinishAdminScript(*StartAdminScript(script, arguments, variables));
}

// A session of the administration account beside the script, with no
// database chosen (not a workstation of any year), holding the locks a case
// needs the script to meet half-way.
class AdminSession {
public:
    AdminSession() : m_name(QStringLiteral("AdminSession%1").arg(sessionsMade()++))
    {
        const ConnectionSettings admin = TestServer::instance().adminSettings(QString());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name());
        db.setHostName(admin.server);
        db.setPort(admin.port.toInt());
        db.setUserName(admin.user);
        db.setPassword(admin.password);
        db.open();
    }
    ~AdminSession()
    {
        QSqlDatabase::database(name(), false).close();
        QSqlDatabase::removeDatabase(name());
    }
    AdminSession(const AdminSession&) = delete;
    AdminSession& operator=(const AdminSession&) = delete;

    bool exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(name()));
        return query.exec(sql);
    }
    // The first value a statement reads (invalid when it fails).
    QVariant value(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(name()));
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }

private:
    // Each its own connection: a case may hold locks from two sessions.
    static int& sessionsMade()
    {
        static int made = 0;
        return made;
    }
    QString name() const { return m_name; }

    QString m_name;
};

// Whether what the case waits for comes within a minute.
inline bool ComesWithinAMinute(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Whether a session of the server waits for a row another holds.
inline bool SomeSessionWaitsForARow()
{
    return TestServer::instance()
               .exec(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.INNODB_TRX "
                                    "WHERE trx_state = 'LOCK WAIT'"))
               .value(QStringLiteral("n"))
               .toInt()
           > 0;
}
