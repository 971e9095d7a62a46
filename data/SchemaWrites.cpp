/*
 * Reads the year schema's text into triggers, listed by the table that fires them, and procedures
 * and functions, kept by name, each with the tables its own statements write and the procedures it
 * calls. The constructor cuts the text into statements and read keeps each routine's writes. The
 * queries walk these through reach, which follows a written table to its triggers and a call to
 * its procedure, each at most once.
 */
#include "data/SchemaWrites.h"

#include "data/YearSchemaText.h"

#include <QRegularExpression>

namespace {

// The schema's statements as the mariadb client sends them: cut at the
// delimiter of the moment (DELIMITER lines change it), comments dropped,
// texts kept whole so that a delimiter inside one cuts nothing.
QStringList statementsOf(const QString& schema)
{
    QStringList statements;
    QString delimiter = QStringLiteral(";");
    QString current;
    const QStringList lines = schema.split(QLatin1Char('\n'));
    // quote holds the opening quote while inside a text and is null outside; it is not reset at a
    // line end, so a text spanning lines stays whole.
    QChar quote;
    for (const QString& line : lines) {
        if (quote.isNull() && line.trimmed().startsWith(QLatin1String("DELIMITER "), Qt::CaseInsensitive)) {
            // mid(10) skips "DELIMITER ": "DELIMITER $$" makes "$$" the delimiter, and the line
            // itself joins no statement.
            delimiter = line.trimmed().mid(10).trimmed();
            continue;
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (!quote.isNull()) {
                current += c;
                // A backslash takes the next character with it, so an escaped quote does not close
                // the text.
                if (c == QLatin1Char('\\') && i + 1 < line.size())
                    current += line.at(++i);
                else if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
                quote = c;
                current += c;
            } else if (QStringView(line).mid(i).startsWith(QLatin1String("-- ")) || c == QLatin1Char('#')) {
                break;
            } else if (QStringView(line).mid(i).startsWith(delimiter)) {
                statements.append(current.trimmed());
                current.clear();
                i += delimiter.size() - 1;
            } else {
                current += c;
            }
        }
        // The kept line break keeps the last word of one line apart from the first of the next.
        current += QLatin1Char('\n');
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

// The words of a routine's body, upper-case, its texts and symbols left out
// (a qualified name keeps its last part: the schema names its own tables).
QStringList wordsOf(const QString& body)
{
    // Quoted texts match whole but capture nothing, so their words are skipped; a backquoted name
    // comes from group 1, a bare word from group 2, and symbols match nothing.
    static const QRegularExpression word(QStringLiteral("'(?:[^'\\\\]|\\\\.|'')*'|\"(?:[^\"\\\\]|\\\\.)*\"|`([^`]+)`|([A-Za-z0-9_$@]+)"));
    QStringList words;
    for (auto match = word.globalMatch(body); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (found.hasCaptured(1))
            words.append(found.captured(1).toUpper());
        else if (found.hasCaptured(2))
            words.append(found.captured(2).toUpper());
    }
    return words;
}

} // namespace

const SchemaWrites& SchemaWrites::Year()
{
    static const SchemaWrites year(QString::fromUtf8(YearSchemaText()));
    return year;
}

SchemaWrites::SchemaWrites(const QString& schema)
{
    for (const QString& statement : statementsOf(schema))
        read(statement);
}

void SchemaWrites::read(const QString& definition)
{
    static const QRegularExpression head(
        QStringLiteral("^CREATE\\s+(?:DEFINER\\s*=\\s*\\S+\\s+)?(TRIGGER|PROCEDURE|FUNCTION)\\s+`?(\\w+)`?"
                       "(?:\\s+(?:BEFORE|AFTER)\\s+(?:INSERT|UPDATE|DELETE)\\s+ON\\s+`?(\\w+)`?)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = head.match(definition);
    if (!found.hasMatch())
        return;
    // Only the body after the head is scanned, so a trigger's own BEFORE INSERT ON clause is not
    // taken for a write.
    const QStringList words = wordsOf(definition.mid(found.capturedEnd()));
    Routine routine;
    const auto nameAfter = [&](qsizetype at) { return at < words.size() ? words[at].toLower() : QString(); };
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        const QString before = i > 0 ? words[i - 1] : QString();
        // REPLACE counts only before INTO, so the REPLACE() string function is not taken for a
        // write.
        if (w == QLatin1String("INSERT") || (w == QLatin1String("REPLACE") && nameAfter(i + 1) == QLatin1String("into"))) {
            qsizetype at = i + 1;
            while (at < words.size()
                   && (words[at] == QLatin1String("INTO") || words[at] == QLatin1String("IGNORE")
                       || words[at] == QLatin1String("LOW_PRIORITY") || words[at] == QLatin1String("HIGH_PRIORITY")))
                ++at;
            routine.tables.append(nameAfter(at));
        } else if (w == QLatin1String("UPDATE") && before != QLatin1String("KEY") && before != QLatin1String("FOR")) {
            qsizetype at = i + 1;
            while (at < words.size() && (words[at] == QLatin1String("LOW_PRIORITY") || words[at] == QLatin1String("IGNORE")))
                ++at;
            routine.tables.append(nameAfter(at));
        } else if (w == QLatin1String("DELETE") && nameAfter(i + 1) == QLatin1String("from")) {
            routine.tables.append(nameAfter(i + 2));
        } else if (w == QLatin1String("CALL")) {
            routine.calls.append(nameAfter(i + 1));
        }
    }
    // Drops the null names left by a statement cut short at the body's end, and repeats of a
    // table.
    routine.tables.removeAll(QString());
    routine.tables.removeDuplicates();
    const QString kind = found.captured(1).toUpper();
    const QString name = found.captured(2).toLower();
    // One table may fire several triggers, so they are listed; a later procedure or function of a
    // name replaces the earlier one.
    if (kind == QLatin1String("TRIGGER"))
        m_triggers[found.captured(3).toLower()].append(routine);
    else if (kind == QLatin1String("PROCEDURE"))
        m_procedures.insert(name, routine);
    else
        m_functions.insert(name, routine);
}

// Adds each table the routine writes once; the first time a table is met, its triggers are walked,
// then each unseen procedure it calls. seen marks tables as "on t" and procedures by name, so each
// is walked at most once and a trigger writing the table that fires it ends.
void SchemaWrites::reach(const Routine& routine, QStringList& tables, QStringList& seen) const
{
    for (const QString& table : routine.tables) {
        if (!tables.contains(table))
            tables.append(table);
        if (seen.contains(QStringLiteral("on ") + table))
            continue;
        seen.append(QStringLiteral("on ") + table);
        for (const Routine& trigger : m_triggers.value(table))
            reach(trigger, tables, seen);
    }
    for (const QString& callee : routine.calls) {
        if (seen.contains(callee) || !m_procedures.contains(callee))
            continue;
        seen.append(callee);
        reach(m_procedures.value(callee), tables, seen);
    }
}

QStringList SchemaWrites::ByTriggersOf(const QString& table) const
{
    QStringList tables;
    // The table starts out seen, so a trigger writing back to it does not walk its triggers again,
    // and it is taken off the result.
    QStringList seen{QStringLiteral("on ") + table.toLower()};
    for (const Routine& trigger : m_triggers.value(table.toLower()))
        reach(trigger, tables, seen);
    tables.removeAll(table.toLower());
    return tables;
}

QStringList SchemaWrites::ByProcedure(const QString& procedure) const
{
    QStringList tables;
    // A procedure the schema lacks yields an empty Routine from value(), hence an empty list.
    QStringList seen{procedure.toLower()};
    reach(m_procedures.value(procedure.toLower()), tables, seen);
    return tables;
}

QHash<QString, QStringList> SchemaWrites::WritingFunctions() const
{
    QHash<QString, QStringList> writing;
    for (auto function = m_functions.cbegin(); function != m_functions.cend(); ++function) {
        QStringList tables;
        // Each function starts with nothing seen; one that reaches no table is left out.
        QStringList seen;
        reach(*function, tables, seen);
        if (!tables.isEmpty())
            writing.insert(function.key(), tables);
    }
    return writing;
}
