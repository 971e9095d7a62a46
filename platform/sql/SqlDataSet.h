#pragma once

#include "platform/sql/SqlResult.h"
#include "platform/sql/SqlRunner.h"

#include <QString>

// A named, reusable result holder on one connection: the shared read pipelines
// that forms open, read, and close. Closing drops the rows it holds.
class SqlDataSet {
public:
    SqlDataSet(QString name, QString connectionName);

    const QString& name() const { return m_name; }
    bool isActive() const { return m_active; }

    // Runs the statement and keeps its rows until the next open or close.
    const SqlResult& open(const QString& sql, const QVariantList& values = {});
    const SqlResult& open(const QString& sql, const QVariantMap& values);
    void close();

    const SqlResult& result() const { return m_result; }

private:
    QString m_name;
    SqlRunner m_runner;
    SqlResult m_result;
    bool m_active = false;
};
