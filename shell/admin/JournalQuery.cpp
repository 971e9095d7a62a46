/*
 * Builds the journal's SELECT from a Filter. Each user, operation or domain filter that is not
 * blank adds a lower-cased equality. The date range always applies, the time range applies only
 * when it is enabled, and label text adds a LIKE pair. OrderBy appends the sort. Build returns the
 * SQL together with its named values so the grid and the printout can run the same statement, and
 * List runs it on the year connection.
 */
#include "shell/admin/JournalQuery.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/SqlRunner.h"

#include <QStringList>

namespace {

// The times are compared to the minute, as the journal writes them, so that
// the end of the day (23:59:59.999) still takes a row of 23:59.
QTime toMinute(const QTime& time)
{
    // Drops seconds and milliseconds: 23:59:59.999 becomes 23:59 and 08:30:45 becomes 08:30.
    return QTime(time.hour(), time.minute());
}

} // namespace

QString JournalQuery::OrderBy(const QString& trich, const QString& trisens)
{
    // Only "desc", in any letter case, gives DESC. Anything else, an empty string included, gives
    // ASC.
    const QString direction = trisens.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
                                  ? QStringLiteral("DESC")
                                  : QStringLiteral("ASC");
    // The row number ends every order so that rows of the same minute keep
    // one order, the same in the grid and on paper.
    QString then;
    // trich is pasted into the SQL only after it matches one of these names, so no other text
    // reaches the clause. "numero", which ResetForYear sets, is not in the list and so falls to
    // the fixed default below, which ignores the direction.
    if (trich == QLatin1String("utilisateur"))
        then = QStringLiteral(", date ASC, heure ASC");
    else if (trich == QLatin1String("date"))
        then = QStringLiteral(", heure ASC, utilisateur ASC");
    else if (QStringList{"heure", "poste", "domaine", "operation"}.contains(trich))
        then = QStringLiteral(", date ASC, utilisateur ASC");
    else
        return QStringLiteral(" ORDER BY date DESC, heure DESC, utilisateur ASC, numero DESC");
    // Example: trich "poste" with trisens "desc" gives " ORDER BY poste DESC, date ASC,
    // utilisateur ASC, numero ASC".
    return QStringLiteral(" ORDER BY ") + trich + QLatin1Char(' ') + direction + then
           + QStringLiteral(", numero ASC");
}

JournalQuery::Statement JournalQuery::Build(const Filter& filter)
{
    Statement statement;
    statement.sql = QStringLiteral(
        "SELECT numero, poste, utilisateur, date, heure, ADDTIME(`date`, `heure`) AS date_heure, "
        "operation, domaine, libelle FROM journal");
    QStringList conditions;
    // Blank or whitespace-only values add no condition. Otherwise the column and the value are
    // both lower-cased, so "Admin" matches a stored "ADMIN". The placeholder name is also the key
    // in the values map.
    const auto equalsLowered = [&](const char* column, const char* name, const QString& value) {
        if (value.trimmed().isEmpty())
            return;
        conditions.append(QStringLiteral(" LOWER(%1) = :%2").arg(QLatin1String(column), QLatin1String(name)));
        statement.values.insert(QLatin1String(name), value.trimmed().toLower());
    };
    equalsLowered("utilisateur", "utilisateur", filter.utilisateur);
    equalsLowered("operation", "operation", filter.operation);
    equalsLowered("domaine", "domaine", filter.domaine);
    // The date range is always a condition, so the WHERE clause is never empty and the label
    // clause below can start with AND.
    conditions.append(QStringLiteral(" (date BETWEEN :debut AND :fin)"));
    statement.values.insert(QStringLiteral("debut"), filter.debut);
    statement.values.insert(QStringLiteral("fin"), filter.fin);
    if (filter.filtreHeure) {
        conditions.append(QStringLiteral(" (heure BETWEEN :hdebut AND :hfin)"));
        statement.values.insert(QStringLiteral("hdebut"), toMinute(filter.hdebut));
        statement.values.insert(QStringLiteral("hfin"), toMinute(filter.hfin));
    }
    statement.sql += QStringLiteral(" WHERE") + conditions.join(QStringLiteral(" AND"));
    // An empty text takes every row, those without a label too.
    const QString contenant = filter.contenant.trimmed();
    if (!contenant.isEmpty()) {
        // The lowered label is matched against the lowered text, and the raw label against the raw
        // text. Either match keeps the row.
        statement.sql += QStringLiteral(" AND (LOWER(libelle) LIKE :contenant_min OR libelle LIKE :contenant)");
        const auto anywhere = [](const QString& text) {
            // The escaped text is wrapped in % on both sides, so it matches anywhere in the label.
            return QLatin1Char('%') + EscapeLikePattern(text) + QLatin1Char('%');
        };
        statement.values.insert(QStringLiteral("contenant_min"), anywhere(contenant.toLower()));
        statement.values.insert(QStringLiteral("contenant"), anywhere(contenant));
    }
    // The sort clause comes last, after every condition.
    statement.sql += OrderBy(filter.trich, filter.trisens);
    return statement;
}

SqlResult JournalQuery::List(const Filter& filter)
{
    const Statement statement = Build(filter);
    // The values map binds by the placeholder names used in the SQL.
    return KVDataModule->Year().run(statement.sql, statement.values);
}
