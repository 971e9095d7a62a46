/*
 * Parse walks the statement once, copying quoted text and comments through untouched where
 * pastQuotedOrComment says they end, and turning every other ":name" into "?" while recording the
 * name in order. startsName and continuesName decide where a name begins and where it stops.
 */
#include "platform/sql/NamedPlaceholders.h"

namespace {

bool startsName(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Where the quoted text or comment starting at i ends (just past it), or i
// when nothing starts there.
qsizetype pastQuotedOrComment(const QString& sql, qsizetype i)
{
    const QChar c = sql[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
        for (qsizetype j = i + 1; j < sql.size(); ++j) {
            // A backslash escapes the next character in single- and double-quoted text but not in
            // back-quotes; a quote never closed runs to the end of the statement.
            if (sql[j] == QLatin1Char('\\') && c != QLatin1Char('`'))
                ++j;
            else if (sql[j] == c)
                return j + 1;
        }
        return sql.size();
    }
    // "--" and "#" comments run to the end of their line, its newline included.
    if (sql.mid(i, 2) == QLatin1String("--") || c == QLatin1Char('#')) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? sql.size() : end + 1;
    }
    if (sql.mid(i, 2) == QLatin1String("/*")) {
        const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    return i;
}

} // namespace

NamedPlaceholders NamedPlaceholders::Parse(const QString& sql)
{
    NamedPlaceholders parsed;
    parsed.positionalSql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = pastQuotedOrComment(sql, i);
        if (skipped > i) {
            parsed.positionalSql += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        // In "x::int" the second colon follows a colon, so neither is taken as a placeholder.
        const bool placeholder = sql[i] == QLatin1Char(':') && i + 1 < sql.size() && startsName(sql[i + 1])
                                 && (i == 0 || sql[i - 1] != QLatin1Char(':'));
        if (!placeholder) {
            parsed.positionalSql += sql[i++];
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && continuesName(sql[end]))
            ++end;
        // "a = :a1 OR b = :a1" becomes "a = ? OR b = ?" with the names a1, a1.
        parsed.names.append(sql.mid(i + 1, end - i - 1));
        parsed.positionalSql += QLatin1Char('?');
        i = end;
    }
    return parsed;
}
