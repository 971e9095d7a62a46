/*
 * Keeps a connection's latest result: each open closes first, runs the statement through the
 * runner, and holds its rows until replaced. A throwing run leaves the set closed and empty.
 */
#include "platform/sql/SqlDataSet.h"

SqlDataSet::SqlDataSet(QString name, QString connectionName)
    : m_name(std::move(name)), m_runner(std::move(connectionName))
{
}

const SqlResult& SqlDataSet::open(const QString& sql, const QVariantList& values)
{
    close();
    m_result = m_runner.run(sql, values);
    m_active = true;
    return m_result;
}

const SqlResult& SqlDataSet::open(const QString& sql, const QVariantMap& values)
{
    close();
    m_result = m_runner.run(sql, values);
    m_active = true;
    return m_result;
}

void SqlDataSet::close()
{
    m_result = SqlResult();
    m_active = false;
}
