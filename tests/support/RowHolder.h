#pragma once

#include "support/DatabaseTest.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

// Another workstation holding a row locked: its own connection in its own
// thread (a connection belongs to the thread that opened it), which locks the
// row, then lets it go after a while, or when the case ends. Or the same
// workstation's write, committed at that moment.
class RowHolder {
public:
    // A bound statement the other workstation runs.
    struct Statement {
        QString sql;
        QVariantList values;
    };
    // How its transaction ends, once held.
    enum class Ending { RollBack, Commit };

    RowHolder(const QString& lockSql, const QVariantList& values, std::chrono::milliseconds holdFor)
        : RowHolder({{lockSql, values}}, holdFor, Ending::RollBack)
    {
    }
    // Another workstation's whole write: its statements in one transaction,
    // held open for a while (the case meanwhile runs its own save), then ended.
    RowHolder(const QList<Statement>& statements, std::chrono::milliseconds holdFor, Ending ending)
    {
        std::promise<void> locked;
        std::future<void> ready = locked.get_future();
        m_thread = std::thread([this, statements, holdFor, ending, &locked] {
            const QString name = QStringLiteral("RowHolder-") + QUuid::createUuid().toString();
            {
                // Plain Qt here: the program's own statement helpers serve the main thread.
                const ConnectionSettings settings = TestServer::instance().settings(DatabaseTest::YearDatabase);
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
                db.setHostName(settings.server);
                db.setPort(settings.port.toInt());
                db.setDatabaseName(settings.database);
                db.setUserName(settings.user);
                db.setPassword(settings.password);
                db.open();
                db.transaction();
                for (const Statement& statement : statements) {
                    QSqlQuery query(db);
                    query.prepare(statement.sql);
                    for (const QVariant& value : statement.values)
                        query.addBindValue(value);
                    query.exec();
                    query.finish();
                }
                locked.set_value();
                std::unique_lock<std::mutex> lock(m_mutex);
                m_release.wait_for(lock, holdFor, [this] { return m_stop; });
                if (ending == Ending::Commit)
                    db.commit();
                else
                    db.rollback();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        ready.wait();
    }
    ~RowHolder()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_release.notify_all();
        m_thread.join();
    }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_stop = false;
};
