/*
 * Describes one database's structure as text lines, so two databases can be compared by comparing
 * their lists. Six information_schema queries run one after another through the shared TestServer,
 * each with the database name bound to its one placeholder, and their "line" column is appended in
 * that order. Each query's ORDER BY fixes the row order, so equal structures give equal lists.
 */
#pragma once

#include "support/TestServer.h"

#include <QStringList>

// The shape of a database as the server describes it, one line per table,
// column, key, trigger, routine and routine parameter, triggers and routines
// word for word: two databases of the same shape give the same lines.
inline QStringList YearSchemaLines(const QString& database)
{
    // CONCAT_WS skips NULL arguments, so nullable columns go through IFNULL with a placeholder;
    // without it a missing default would drop a word and shift every later one.
    const QString queries[] = {
        "SELECT CONCAT_WS(' ', 'table', table_name, engine, table_collation, create_options) AS line "
        "FROM information_schema.tables WHERE table_schema = ? ORDER BY table_name",
        "SELECT CONCAT_WS(' ', 'column', table_name, column_name, ordinal_position, column_type, "
        "IFNULL(column_default, '<null>'), is_nullable, collation_name, extra, IFNULL(generation_expression, '-')) "
        "AS line FROM information_schema.columns WHERE table_schema = ? ORDER BY table_name, ordinal_position",
        "SELECT CONCAT_WS(' ', 'key', table_name, index_name, non_unique, seq_in_index, column_name, "
        "IFNULL(sub_part, '-'), index_type) AS line "
        "FROM information_schema.statistics WHERE table_schema = ? ORDER BY table_name, index_name, seq_in_index",
        "SELECT CONCAT_WS(' ', 'trigger', trigger_name, event_manipulation, event_object_table, action_order, "
        "action_timing, sql_mode, action_statement) AS line "
        "FROM information_schema.triggers WHERE trigger_schema = ? ORDER BY trigger_name",
        "SELECT CONCAT_WS(' ', 'routine', routine_type, routine_name, dtd_identifier, sql_data_access, "
        "security_type, is_deterministic, sql_mode, routine_definition) AS line "
        "FROM information_schema.routines WHERE routine_schema = ? ORDER BY routine_type, routine_name",
        "SELECT CONCAT_WS(' ', 'parameter', specific_name, ordinal_position, IFNULL(parameter_mode, '-'), "
        "IFNULL(parameter_name, '-'), dtd_identifier) AS line "
        "FROM information_schema.parameters WHERE specific_schema = ? ORDER BY specific_name, ordinal_position",
    };
    QStringList lines;
    // Query order sets the output order: all table lines first, then columns, keys, triggers,
    // routines and parameters.
    for (const QString& query : queries) {
        const SqlResult rows = TestServer::instance().exec(query, {database});
        for (int row = 0; row < rows.size(); ++row)
            lines.append(rows.text(row, "line"));
    }
    // An unknown database name matches no rows in any query, so the list comes back empty.
    return lines;
}
