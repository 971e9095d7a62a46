#include "platform/sql/SqlRunner.h"
#include "platform/sql/AppError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <QStringList>

namespace {

QString errorText(const QSqlError& error)
{
    const QString database = error.databaseText().trimmed();
    return database.isEmpty() ? error.text().trimmed() : database;
}

SqlResult readResult(QSqlQuery& query)
{
    SqlResult result;
    result.rowsAffected = query.numRowsAffected();
    result.lastInsertId = query.lastInsertId();
    if (query.isSelect()) {
        result.columns = query.record();
        while (query.next())
            result.rows.append(query.record());
        // A row that cannot be fetched must not pass for the end of the rows.
        if (query.lastError().isValid())
            throw AppError(errorText(query.lastError()));
    }
    return result;
}

QHash<QString, QStringList>& sessionSetups()
{
    static QHash<QString, QStringList> setups;
    return setups;
}

QSqlDatabase openConnection(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid())
        throw AppError(QStringLiteral("Connexion inconnue: %1").arg(name));
    if (db.isOpen())
        return db;
    if (!db.open())
        throw AppError(errorText(db.lastError()));
    for (const QString& statement : sessionSetups().value(name)) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            const QString message = errorText(query.lastError());
            db.close();
            throw AppError(message);
        }
    }
    return db;
}

// Every statement is prepared, values or not: the connection accepts several
// statements in one text (the driver always asks for it), and a prepared
// statement is refused unless it is exactly one.
template <typename Bind>
SqlResult execute(const QString& connection, const QString& sql, Bind bind)
{
    QSqlDatabase db = openConnection(connection);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw AppError(errorText(query.lastError()));
    bind(query);
    if (!query.exec())
        throw AppError(errorText(query.lastError()));
    return readResult(query);
}

} // namespace

SqlRunner::SqlRunner(QString connectionName) : m_connectionName(std::move(connectionName)) {}

SqlResult SqlRunner::run(const QString& sql, const QVariantList& values) const
{
    return execute(m_connectionName, sql, [&](QSqlQuery& query) {
        for (const QVariant& value : values)
            query.addBindValue(value);
    });
}

SqlResult SqlRunner::run(const QString& sql, const QVariantMap& values) const
{
    return execute(m_connectionName, sql, [&](QSqlQuery& query) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
    });
}

void SqlRunner::SetSessionSetup(const QString& connectionName, const QStringList& statements)
{
    sessionSetups().insert(connectionName, statements);
}

void SqlRunner::EnsureOpen(const QString& connectionName)
{
    openConnection(connectionName);
}

QString EscapeLikePattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped;
}

QString Placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QLatin1Char(','));
}
