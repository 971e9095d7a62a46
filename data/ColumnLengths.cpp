#include "data/ColumnLengths.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"

#include <QHash>
#include <QSqlDatabase>

namespace {

using Lengths = QHash<QString, int>;

Lengths readLengths()
{
    const SqlResult columns = KVDataModule->Year().run(QStringLiteral(
        "SELECT LOWER(TABLE_NAME) AS table_name, LOWER(COLUMN_NAME) AS column_name, "
        "CHARACTER_MAXIMUM_LENGTH AS length FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = DATABASE() AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"));
    Lengths lengths;
    for (int row = 0; row < columns.size(); ++row)
        lengths.insert(columns.text(row, QStringLiteral("table_name")) + QLatin1Char('.')
                           + columns.text(row, QStringLiteral("column_name")),
                       int(qMin<qlonglong>(columns.value(row, QStringLiteral("length")).toLongLong(), 32767)));
    return lengths;
}

} // namespace

int ColumnLengths::Of(const QString& tableColumn)
{
    // Kept by database: a session of another year reads its own schema.
    static QHash<QString, Lengths> byDatabase;
    if (!KVDataModule)
        return 0;
    const QString database =
        QSqlDatabase::database(TKVDataModule::KVSQLConnection, false).databaseName().toLower();
    auto known = byDatabase.find(database);
    if (known == byDatabase.end()) {
        try {
            known = byDatabase.insert(database, readLengths());
        } catch (const AppError&) {
            return 0;  // the server's own check still refuses a value too long
        }
    }
    return known->value(tableColumn.toLower(), 0);
}
