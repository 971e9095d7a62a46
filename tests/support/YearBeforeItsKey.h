#pragma once

#include "support/DatabaseTest.h"

// A year database made before one of its unique keys, for the case's length:
// rows that key now refuses (two languages "EN" and "En") may stand there,
// and the program's lookups still meet them. The key is back at the end, on
// the table emptied.
class YearBeforeItsKey {
public:
    YearBeforeItsKey(QString table, QString key, QString columns)
        : m_table(std::move(table)), m_key(std::move(key)), m_columns(std::move(columns))
    {
        alter(QStringLiteral("DROP KEY %1").arg(m_key));
    }
    ~YearBeforeItsKey()
    {
        TestServer::instance().exec(
            QStringLiteral("DELETE FROM `%1`.%2").arg(DatabaseTest::YearDatabase, m_table));
        alter(QStringLiteral("ADD UNIQUE KEY %1 (%2)").arg(m_key, m_columns));
    }

private:
    void alter(const QString& change) const
    {
        TestServer::instance().exec(
            QStringLiteral("ALTER TABLE `%1`.%2 %3").arg(DatabaseTest::YearDatabase, m_table, change));
    }

    QString m_table, m_key, m_columns;
};
