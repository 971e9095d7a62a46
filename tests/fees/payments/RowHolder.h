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
// row, then lets it go after a while, or when the case ends.
class RowHolder {
public:
    RowHolder(const QString& lockSql, const QVariantList& values, std::chrono::milliseconds holdFor)
    {
        std::promise<void> locked;
        std::future<void> ready = locked.get_future();
        m_thread = std::thread([this, lockSql, values, holdFor, &locked] {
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
                QSqlQuery query(db);
                query.prepare(lockSql);
                for (const QVariant& value : values)
                    query.addBindValue(value);
                query.exec();
                query.finish();
                locked.set_value();
                std::unique_lock<std::mutex> lock(m_mutex);
                m_release.wait_for(lock, holdFor, [this] { return m_stop; });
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
