#pragma once

#include "platform/sql/SqlRunner.h"

#include <QStringList>

// The statements sent while it lives, each as its text and its values, so
// that a test sees how many an action sent and whether one was sent twice.
class SentStatements {
public:
    SentStatements()
    {
        SqlRunner::SetStatementObserver([this](const QString& sql, const QVariantList& values, const QVariantMap&) {
            QStringList texts;
            for (const QVariant& value : values)
                texts.append(value.toString());
            sent.append(sql + QStringLiteral(" | ") + texts.join(QLatin1Char(',')));
        });
    }
    ~SentStatements() { SqlRunner::SetStatementObserver({}); }
    SentStatements(const SentStatements&) = delete;
    SentStatements& operator=(const SentStatements&) = delete;

    QStringList sent;
};
