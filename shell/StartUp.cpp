/*
 * The database side of start-up: it points the data module's central and year connections at their
 * databases and tests each one, then reads annee_scolaire on the central connection for counts,
 * the active year, the full list or a single year.
 */
#include "shell/StartUp.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolYear.h"
#include "platform/sql/AppError.h"

#include <QSqlDatabase>

namespace {

// Connects and at once disconnects: the queries reconnect when they run.
void tryConnection(const QString& connectionName)
{
    // A failed connection raises here. The close that follows leaves no connection open; the false
    // argument fetches the connection without reopening it.
    SqlRunner::EnsureOpen(connectionName);
    QSqlDatabase::database(connectionName, false).close();
}

SqlRunner central()
{
    return KVDataModule->Central();
}

SchoolYearRow yearRow(const SqlResult& result, int row)
{
    // Only the text "1" counts as active; any other value, empty included, reads as inactive.
    return {result.text(row, QStringLiteral("code")),
            result.text(row, QStringLiteral("active")) == QLatin1String("1")};
}

} // namespace

void StartUp::ConnectCentral(const ConnectionSettings& settings)
{
    KVDataModule->ConfigureCentralConnection(settings);
    tryConnection(TKVDataModule::KVKorvalinSQLConnection);
}

void StartUp::ConnectYear(const ConnectionSettings& server, const QString& yearCode)
{
    ConnectionSettings settings = server;
    // Only the database name differs from the server settings, derived from the year's code.
    settings.database = YearDatabaseName(yearCode);
    KVDataModule->ConfigureYearConnection(settings);
    tryConnection(TKVDataModule::KVSQLConnection);
}

int StartUp::CountYears()
{
    // The count is read from the single row's aliased column.
    return central()
        .run(QStringLiteral("SELECT COUNT(*) AS annees FROM annee_scolaire"))
        .value(QStringLiteral("annees"))
        .toInt();
}

int StartUp::CountActiveYears()
{
    return central()
        .run(QStringLiteral("SELECT COUNT(*) AS actives FROM annee_scolaire WHERE active = '1' "))
        .value(QStringLiteral("actives"))
        .toInt();
}

QString StartUp::ActiveYear()
{
    const SqlResult result = central().run(
        QStringLiteral("SELECT code, active FROM annee_scolaire WHERE active = '1'"));
    // With no active row this raises rather than returning an empty code; with several, the first
    // row the server returns is used, since the query has no ORDER BY.
    if (result.isEmpty())
        throw AppError(QStringLiteral("Aucune année scolaire active."));
    return result.text(QStringLiteral("code"));
}

QList<SchoolYearRow> StartUp::ListYears()
{
    const SqlResult result = central().run(
        QStringLiteral("SELECT code, active FROM annee_scolaire ORDER BY code ASC, active DESC"));
    QList<SchoolYearRow> years;
    for (int row = 0; row < result.size(); ++row)
        years.append(yearRow(result, row));
    return years;
}

std::optional<SchoolYearRow> StartUp::FindYear(const QString& code)
{
    const SqlResult result = central().run(
        QStringLiteral("SELECT code, active FROM annee_scolaire WHERE code = ?"), {code});
    // Both zero rows and a duplicated code give nullopt.
    if (result.size() != 1)
        return std::nullopt;
    return yearRow(result, 0);
}
