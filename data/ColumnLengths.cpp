#include "data/ColumnLengths.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"

#include <QHash>
#include <QSqlDatabase>

#include <limits>

namespace {

struct Column {
    int length = 0;      // characters of a text column
    QString type;        // "decimal", "int", ... for a number column
    int digits = 0;      // a decimal's precision
    int decimals = 0;    // a decimal's scale
    bool isUnsigned = false;
};

using Columns = QHash<QString, Column>;

Columns readColumns()
{
    const SqlResult columns = KVDataModule->Year().run(QStringLiteral(
        "SELECT LOWER(c.TABLE_NAME) AS table_name, LOWER(c.COLUMN_NAME) AS column_name, "
        // A TEXT holds bytes: as many characters as its widest ones fit.
        "LEAST(c.CHARACTER_MAXIMUM_LENGTH, c.CHARACTER_OCTET_LENGTH DIV COALESCE(cs.MAXLEN, 1)) AS length, "
        "LOWER(c.DATA_TYPE) AS data_type, c.NUMERIC_PRECISION AS digits, c.NUMERIC_SCALE AS decimals, "
        "LOWER(c.COLUMN_TYPE) LIKE '%unsigned%' AS is_unsigned "
        "FROM information_schema.COLUMNS c "
        "LEFT JOIN information_schema.CHARACTER_SETS cs ON cs.CHARACTER_SET_NAME = c.CHARACTER_SET_NAME "
        "WHERE c.TABLE_SCHEMA = DATABASE()"));
    Columns found;
    for (int row = 0; row < columns.size(); ++row) {
        Column column;
        column.length = int(qMin<qlonglong>(columns.value(row, QStringLiteral("length")).toLongLong(), 32767));
        column.type = columns.text(row, QStringLiteral("data_type"));
        column.digits = columns.value(row, QStringLiteral("digits")).toInt();
        column.decimals = columns.value(row, QStringLiteral("decimals")).toInt();
        column.isUnsigned = columns.value(row, QStringLiteral("is_unsigned")).toBool();
        found.insert(columns.text(row, QStringLiteral("table_name")) + QLatin1Char('.')
                         + columns.text(row, QStringLiteral("column_name")),
                     column);
    }
    return found;
}

// The columns of the year database the session works in, read at the first
// question. Kept by database: a session of another year reads its own schema.
const Column* columnOf(const QString& tableColumn)
{
    static QHash<QString, Columns> byDatabase;
    if (!KVDataModule)
        return nullptr;
    const QString database =
        QSqlDatabase::database(TKVDataModule::KVSQLConnection, false).databaseName().toLower();
    auto known = byDatabase.find(database);
    if (known == byDatabase.end()) {
        try {
            known = byDatabase.insert(database, readColumns());
        } catch (const AppError&) {
            return nullptr;  // the server's own check still refuses a value too long
        }
    }
    const auto column = known->constFind(tableColumn.toLower());
    return column == known->constEnd() ? nullptr : &*column;
}

constexpr qint64 largestInt64 = std::numeric_limits<qint64>::max();

qint64 powerOfTen(int exponent)
{
    qint64 power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// The largest whole number of an integer column.
qint64 largestWhole(const Column& column)
{
    static const QHash<QString, int> bits = {{QStringLiteral("tinyint"), 8},
                                             {QStringLiteral("smallint"), 16},
                                             {QStringLiteral("mediumint"), 24},
                                             {QStringLiteral("int"), 32},
                                             {QStringLiteral("bigint"), 64}};
    const int width = bits.value(column.type);
    if (width == 0)
        return 0;
    if (width == 64)
        return largestInt64;
    return (qint64(1) << (column.isUnsigned ? width : width - 1)) - 1;
}

} // namespace

int ColumnLengths::Of(const QString& tableColumn)
{
    const Column* column = columnOf(tableColumn);
    return column ? column->length : 0;
}

qint64 ColumnLengths::LargestScaled(const QString& tableColumn, int decimals)
{
    const Column* column = columnOf(tableColumn);
    if (!column || decimals < 0 || decimals > 18)
        return 0;
    const qint64 scale = powerOfTen(decimals);
    if (column->type == QLatin1String("decimal")) {
        const int wholeDigits = column->digits - column->decimals;
        if (wholeDigits + decimals > 18)
            return largestInt64;
        // Its decimals beyond the entry's are cut off: 99.999 typed with 2 is 99.99.
        const int kept = qMin(decimals, column->decimals);
        return (powerOfTen(wholeDigits + kept) - 1) * powerOfTen(decimals - kept);
    }
    const qint64 whole = largestWhole(*column);
    if (whole == 0)
        return 0;
    return whole > largestInt64 / scale ? largestInt64 : whole * scale;
}
