/*
 * Tells what one SQL statement does: read, write or session setting, and for a write which tables
 * it changes. Lexer first turns the text into tokens the way the server would, dropping comments
 * but keeping the content of executable ones. StatementReader then takes the verb, walks that
 * verb's clauses for table names and adds the tables of known writing functions called anywhere.
 * An uncertain lex, sequence use or a second statement turn the result into a Write with no
 * tables. Of builds a fresh lexer and reader for each call and keeps nothing between calls.
 */
#include "platform/sql/StatementEffect.h"

#include <QList>
#include <QSet>

namespace {

// Text holds a quoted string's content with its escapes resolved; Word and Identifier are both
// names, but only a Word can match a keyword.
struct Token {
    enum class Type { Word, Identifier, Text, Symbol };
    Type type;
    QString text;  // a word upper-case, an identifier as written, a symbol's character
};

// Characters of an unquoted name; '@' is accepted only at a word's start (see word()).
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The statement as the server reads it: words, `quoted` identifiers, texts
// and symbols, without its comments. The content of an executable comment
// (`/*! ... */`, `/*M! ... */`) is code the server runs, and read as such.
class Lexer {
public:
    Lexer(const QString& sql, unsigned long serverVersion) : m_sql(sql), m_serverVersion(serverVersion) {}

    // It met an executable comment asking a version it could not compare.
    bool uncertain() const { return m_uncertain; }

    QList<Token> tokens()
    {
        QList<Token> tokens;
        while (m_at < m_sql.size()) {
            const QChar c = m_sql.at(m_at);
            if (c.isSpace()) {
                ++m_at;
            } else if (startsWith("/*")) {
                openComment();
            } else if (m_executableComments > 0 && startsWith("*/")) {
                --m_executableComments;
                m_at += 2;
            } else if (c == QLatin1Char('#') || (startsWith("--") && (m_at + 2 >= m_sql.size()
                                                                      || m_sql.at(m_at + 2).isSpace()))) {
                skipLine();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                tokens.append({Token::Type::Text, quoted(c)});
            } else if (c == QLatin1Char('`')) {
                tokens.append({Token::Type::Identifier, quoted(c)});
            } else if (isWordChar(c) || c == QLatin1Char('@')) {
                tokens.append({Token::Type::Word, word()});
            } else {
                // Any other character is a symbol by itself: "<=" gives '<' then '='.
                tokens.append({Token::Type::Symbol, QString(c)});
                ++m_at;
            }
        }
        return tokens;
    }

private:
    bool startsWith(const char* text) const { return QStringView(m_sql).mid(m_at).startsWith(QLatin1String(text)); }

    void openComment()
    {
        m_at += 2;
        if (startsWith("!") || startsWith("M!")) {
            m_at += startsWith("!") ? 1 : 2;
            // The server reads the version it asks for in five or six digits.
            const qsizetype digitsAt = m_at;
            while (m_at < m_sql.size() && m_at - digitsAt < 6 && m_sql.at(m_at).isDigit())
                ++m_at;
            const qsizetype digits = m_at - digitsAt;
            if (digits > 0 && digits < 5) {
                m_at = digitsAt;  // no version: the server reads it all as code
            } else if (digits >= 5) {
                const unsigned long asked = m_sql.mid(digitsAt, digits).toULong();
                if (m_serverVersion == 0)
                    m_uncertain = true;
                else if (asked > m_serverVersion) {
                    skipComment();  // a newer server's code: this one skips it
                    return;
                }
            }
            ++m_executableComments;
            return;
        }
        skipComment();
    }

    // An unclosed comment runs to the end of the text.
    void skipComment()
    {
        const qsizetype end = m_sql.indexOf(QLatin1String("*/"), m_at);
        m_at = end < 0 ? m_sql.size() : end + 2;
    }

    void skipLine()
    {
        const qsizetype end = m_sql.indexOf(QLatin1Char('\n'), m_at);
        m_at = end < 0 ? m_sql.size() : end + 1;
    }

    // A doubled quote stands for one: 'it''s' gives it's. A backslash takes the next character as
    // written in '...' and "..." texts, not in `...` names. An unclosed quote runs to the end of
    // the text.
    QString quoted(QChar quote)
    {
        QString text;
        ++m_at;
        while (m_at < m_sql.size()) {
            const QChar c = m_sql.at(m_at++);
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && m_at < m_sql.size()) {
                text += m_sql.at(m_at++);
            } else if (c == quote) {
                if (m_at < m_sql.size() && m_sql.at(m_at) == quote)
                    text += m_sql.at(m_at++);
                else
                    break;
            } else {
                text += c;
            }
        }
        return text;
    }

    // Leading '@'s, then name characters, upper-cased: "@@global.x" gives the word "@@GLOBAL", the
    // symbol '.', then "X".
    QString word()
    {
        const qsizetype start = m_at;
        while (m_at < m_sql.size() && m_sql.at(m_at) == QLatin1Char('@'))
            ++m_at;
        while (m_at < m_sql.size() && isWordChar(m_sql.at(m_at)))
            ++m_at;
        return m_sql.mid(start, m_at - start).toUpper();
    }

    // A reference: the text must outlive the lexer, as it does in StatementReader's constructor.
    const QString& m_sql;
    unsigned long m_serverVersion;
    qsizetype m_at = 0;
    int m_executableComments = 0;
    bool m_uncertain = false;
};

// What the reader finds, as it goes.
struct Judgement {
    // Starts as a Write with no tables; m_procedure is set only by CALL, m_statistics only by a
    // plain ANALYZE TABLE list.
    StatementEffect::Kind m_kind = StatementEffect::Kind::Write;
    QStringList m_tables;
    QString m_procedure;
    bool m_transaction = false;
    bool m_statistics = false;
};

// Reads the tokens of one statement and tells its effect.
class StatementReader {
public:
    // The lexer lives only here; its tokens and its uncertainty are copied out. The server
    // description is kept by reference.
    StatementReader(const QString& sql, const StatementEffect::Server& server) : m_server(server)
    {
        Lexer lexer(sql, server.version);
        m_tokens = lexer.tokens();
        m_uncertain = lexer.uncertain();
    }

    // judge reads the verb and its tables, and writing-function calls are added on top. The later
    // checks override both, leaving a Write with no tables and no procedure. The transaction and
    // statistics flags survive these overrides, and statistics are reported only while a table
    // list remains.
    StatementEffect effect()
    {
        Judgement effect;
        judge(effect);
        callsOfWritingFunctions(effect);
        // A statement the server may read otherwise than we do, or that
        // moves a sequence, writes what no save owns.
        if (m_uncertain || usesSequence()) {
            effect.m_kind = Kind::Write;
            effect.m_tables.clear();
            effect.m_procedure.clear();
        }
        // A second statement in the same text is judged by nobody: no save
        // sends one.
        if (followedByAnother()) {
            effect.m_kind = Kind::Write;
            effect.m_tables.clear();
            effect.m_procedure.clear();
        }
        // Only a Write carries tables; duplicates, as when a write to t also calls a function
        // writing t, are dropped.
        if (effect.m_kind != StatementEffect::Kind::Write)
            effect.m_tables.clear();
        effect.m_tables.removeDuplicates();
        StatementEffect judged(effect.m_kind, effect.m_tables, effect.m_procedure);
        if (effect.m_transaction)
            judged.setTouchesTransaction();
        if (effect.m_statistics && !effect.m_tables.isEmpty())
            judged.setRefreshesStatistics();
        return judged;
    }

private:
    using Kind = StatementEffect::Kind;

    // ----- tokens

    bool followedByAnother() const
    {
        // A ';' with any token after it means a second statement; "SELECT 1;" is one, and a ';'
        // inside quotes is part of a Text token.
        for (qsizetype i = 0; i + 1 < m_tokens.size(); ++i) {
            if (m_tokens[i].type == Token::Type::Symbol && m_tokens[i].text == QLatin1String(";"))
                return true;
        }
        return false;
    }

    // A ';' also counts as the end, so clause walks stop there.
    bool atEnd() const { return m_at >= m_tokens.size() || isSymbol(";"); }
    bool isWord(const char* word) const
    {
        return m_at < m_tokens.size() && m_tokens[m_at].type == Token::Type::Word
               && m_tokens[m_at].text == QLatin1String(word);
    }
    bool isSymbol(const char* symbol) const
    {
        return m_at < m_tokens.size() && m_tokens[m_at].type == Token::Type::Symbol
               && m_tokens[m_at].text == QLatin1String(symbol);
    }
    bool isName() const
    {
        return m_at < m_tokens.size()
               && (m_tokens[m_at].type == Token::Type::Identifier || m_tokens[m_at].type == Token::Type::Word);
    }
    bool take(const char* word)
    {
        if (!isWord(word))
            return false;
        ++m_at;
        return true;
    }
    bool takeSymbol(const char* symbol)
    {
        if (!isSymbol(symbol))
            return false;
        ++m_at;
        return true;
    }
    // Empty for a backquoted name or a symbol, so `SET` written as an identifier never matches a
    // keyword.
    QString keyword() const { return isName() && m_tokens[m_at].type == Token::Type::Word ? m_tokens[m_at].text : QString(); }
    bool anyWord(const QSet<QString>& words) const { return words.contains(keyword()); }

    // Skips one token, or a whole parenthesised group.
    void skipOne()
    {
        // On '(' it skips to the matching ')': "(a, (b)) x" leaves the cursor on x. An unbalanced
        // group runs to the last token.
        if (!takeSymbol("(")) {
            ++m_at;
            return;
        }
        int depth = 1;
        while (m_at < m_tokens.size() && depth > 0) {
            if (isSymbol("("))
                ++depth;
            else if (isSymbol(")"))
                --depth;
            ++m_at;
        }
    }
    // Skips to the next of `words` (or `symbol`) outside parentheses.
    void skipTo(const QSet<QString>& words, const char* symbol = nullptr)
    {
        // Groups in parentheses are passed whole, so words inside them never stop the walk.
        while (!atEnd() && !anyWord(words) && !(symbol && isSymbol(symbol)))
            skipOne();
    }
    // Looks from the cursor to the last token, past any ';'.
    bool containsWord(const char* word) const
    {
        for (qsizetype i = m_at; i < m_tokens.size(); ++i) {
            if (m_tokens[i].type == Token::Type::Word && m_tokens[i].text == QLatin1String(word))
                return true;
        }
        return false;
    }

    // A table's name, `db`.`table` or table, lower-case.
    QString name()
    {
        // Returns empty without moving when not on a name. After a '.' any token is taken:
        // `Shop`.`Item` gives "shop.item", and "t.*" gives "t" with the '*' consumed.
        if (!isName())
            return {};
        QString qualified = m_tokens[m_at++].text;
        while (isSymbol(".") && m_at + 1 < m_tokens.size()) {
            ++m_at;
            if (isSymbol("*")) {
                ++m_at;
                break;
            }
            qualified += QLatin1Char('.') + m_tokens[m_at++].text;
        }
        return qualified.toLower();
    }

    // A stored function that writes, called anywhere in the statement:
    // its tables are written, whatever the statement's verb.
    void callsOfWritingFunctions(Judgement& effect) const
    {
        // Any name directly followed by '(' is looked up by its lower-case text. If f is listed as
        // writing t, "SELECT f(1)" becomes a Write of t. A Write's own tables are kept and f's are
        // added to them. Each call adds again; effect() drops the duplicates.
        if (m_server.writingFunctions.isEmpty())
            return;
        for (qsizetype i = 0; i + 1 < m_tokens.size(); ++i) {
            const Token& token = m_tokens[i];
            if (token.type == Token::Type::Symbol || token.type == Token::Type::Text || m_tokens[i + 1].type != Token::Type::Symbol
                || m_tokens[i + 1].text != QLatin1String("("))
                continue;
            const auto writing = m_server.writingFunctions.constFind(token.text.toLower());
            if (writing == m_server.writingFunctions.constEnd())
                continue;
            if (effect.m_kind != Kind::Write)
                effect.m_tables.clear();
            effect.m_kind = Kind::Write;
            effect.m_tables += *writing;
        }
    }

    // Matches NEXTVAL(, SETVAL( and LASTVAL(, or NEXT/PREVIOUS VALUE FOR, anywhere in the tokens,
    // even after a ';'.
    bool usesSequence() const
    {
        static const QSet<QString> functions{QStringLiteral("NEXTVAL"), QStringLiteral("SETVAL"),
                                             QStringLiteral("LASTVAL")};
        for (qsizetype i = 0; i < m_tokens.size(); ++i) {
            const Token& token = m_tokens[i];
            if (token.type != Token::Type::Word)
                continue;
            if (functions.contains(token.text) && i + 1 < m_tokens.size() && m_tokens[i + 1].text == QLatin1String("("))
                return true;
            if ((token.text == QLatin1String("NEXT") || token.text == QLatin1String("PREVIOUS"))
                && i + 2 < m_tokens.size() && m_tokens[i + 1].text == QLatin1String("VALUE")
                && m_tokens[i + 2].text == QLatin1String("FOR"))
                return true;
        }
        return false;
    }

    // ----- statements

    void judge(Judgement& effect)
    {
        // Leading parentheses are passed, so "(SELECT a) UNION (SELECT b)" reads as a SELECT. The
        // cursor moves past the first token even when it is no keyword. WITH recurses on the
        // statement it leads to: "WITH c AS (SELECT 1) DELETE FROM t" ends as a Write of t.
        while (takeSymbol("("))
            ;
        const QString verb = keyword();
        ++m_at;
        static const QSet<QString> reads{QStringLiteral("SELECT"), QStringLiteral("VALUES"), QStringLiteral("SHOW"),
                                         QStringLiteral("DESCRIBE"), QStringLiteral("DESC"), QStringLiteral("HELP")};
        if (reads.contains(verb)) {
            // A result written into a file on the server is no read.
            effect.m_kind = containsWord("OUTFILE") || containsWord("DUMPFILE") ? Kind::Write : Kind::Read;
        } else if (verb == QLatin1String("EXPLAIN")) {
            // ANALYZE runs the statement it explains.
            effect.m_kind = containsWord("ANALYZE") ? Kind::Write : Kind::Read;
        } else if (verb == QLatin1String("WITH")) {
            skipCommonTables();
            judge(effect);
        } else if (verb == QLatin1String("SET")) {
            setting(effect);
        } else if (verb == QLatin1String("INSERT") || verb == QLatin1String("REPLACE")) {
            insert(effect);
        } else if (verb == QLatin1String("UPDATE")) {
            update(effect);
        } else if (verb == QLatin1String("DELETE")) {
            remove(effect);
        } else if (verb == QLatin1String("CALL")) {
            effect.m_kind = Kind::Write;
            effect.m_procedure = name();
        } else if (verb == QLatin1String("ANALYZE")) {
            statistics(effect);
        } else if (transactionVerbs().contains(verb)) {
            effect.m_kind = Kind::Write;
            effect.m_transaction = true;
        } else {
            effect.m_kind = Kind::Write;  // nothing any save owns
        }
    }

    // The statements that end, open or change a transaction, or commit one
    // on their way (LOCK TABLES).
    static const QSet<QString>& transactionVerbs()
    {
        static const QSet<QString> verbs{QStringLiteral("START"),   QStringLiteral("BEGIN"),
                                         QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK"),
                                         QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
                                         QStringLiteral("XA"),      QStringLiteral("LOCK"),
                                         QStringLiteral("UNLOCK")};
        return verbs;
    }

    // ANALYZE [NO_WRITE_TO_BINLOG | LOCAL] TABLE a, b: its tables' statistics.
    void statistics(Judgement& effect)
    {
        // "ANALYZE TABLE a, b" gives a Write of a and b with statistics marked. "ANALYZE TABLE a
        // PERSISTENT FOR ALL" keeps no table, and ANALYZE without TABLE lists none. The || takes
        // at most one option.
        effect.m_kind = Kind::Write;
        take("NO_WRITE_TO_BINLOG") || take("LOCAL");
        if (!take("TABLE"))
            return;
        do {
            const QString table = name();
            if (table.isEmpty()) {
                effect.m_tables.clear();
                return;
            }
            effect.m_tables.append(table);
        } while (takeSymbol(","));
        if (!atEnd()) {
            effect.m_tables.clear();  // PERSISTENT FOR ...: not a plain refresh
            return;
        }
        effect.m_statistics = true;
    }

    // Passes "name [(columns)] AS (query)" items separated by commas, leaving the cursor on the
    // statement they lead to.
    void skipCommonTables()
    {
        take("RECURSIVE");
        do {
            name();
            if (isSymbol("("))
                skipOne();  // its columns
            take("AS");
            skipOne();  // its query
        } while (takeSymbol(","));
    }

    // "SET STATEMENT v=1 FOR UPDATE t" is judged as the UPDATE. GLOBAL and AUTOCOMMIT are sought
    // in the whole rest, so "SET a=1, GLOBAL b=2" is caught; a quoted 'GLOBAL' is a Text token and
    // is not. What remains, such as "SET NAMES utf8mb4", is a session setting.
    void setting(Judgement& effect)
    {
        if (take("STATEMENT")) {
            skipTo({QStringLiteral("FOR")});
            if (take("FOR")) {
                judge(effect);
                return;
            }
            effect.m_kind = Kind::Write;
            return;
        }
        // A password, a default role or a server-wide variable outlives the
        // session and reaches other users.
        if (isWord("PASSWORD") || isWord("DEFAULT") || containsWord("GLOBAL") || containsWord("@@GLOBAL")
            || isWord("PERSIST")) {
            effect.m_kind = Kind::Write;
            return;
        }
        // Turning autocommit on commits the open transaction.
        if (containsWord("AUTOCOMMIT") || containsWord("@@AUTOCOMMIT")) {
            effect.m_kind = Kind::Write;
            effect.m_transaction = true;
            return;
        }
        effect.m_kind = Kind::SessionSetting;
    }

    // Modifiers are passed in any order and only the target is listed: "INSERT IGNORE INTO
    // `Shop`.`Item` (a) SELECT ..." gives "shop.item".
    void insert(Judgement& effect)
    {
        effect.m_kind = Kind::Write;
        while (anyWord({QStringLiteral("LOW_PRIORITY"), QStringLiteral("DELAYED"), QStringLiteral("HIGH_PRIORITY"),
                        QStringLiteral("IGNORE"), QStringLiteral("INTO")}))
            ++m_at;
        const QString table = name();
        if (!table.isEmpty())
            effect.m_tables.append(table);
    }

    // The tables of a multi-table statement with their aliases.
    struct Reference {
        // Empty for a derived table; alias is empty when none follows.
        QString table;
        QString alias;
    };
    // "a x JOIN b AS y ON x.id = y.id SET" yields (a, x) and (b, y); the ON condition is skipped
    // to the next comma, join word or end word.
    QList<Reference> references(const QSet<QString>& end)
    {
        static const QSet<QString> joins{QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"),
                                         QStringLiteral("RIGHT"), QStringLiteral("OUTER"), QStringLiteral("CROSS"),
                                         QStringLiteral("STRAIGHT_JOIN"), QStringLiteral("NATURAL")};
        QList<Reference> found;
        while (!atEnd() && !anyWord(end)) {
            if (takeSymbol(","))
                continue;
            if (anyWord(joins)) {
                ++m_at;
                continue;
            }
            if (isSymbol("(")) {
                skipOne();  // a derived table: not written
                found.append({QString(), aliasAfter()});
                continue;
            }
            Reference reference;
            reference.table = name();
            reference.alias = aliasAfter();
            found.append(reference);
            // ON or USING: its condition, up to the next table.
            if (take("ON") || take("USING"))
                skipTo(end + joins, ",");
        }
        return found;
    }
    // A name after an optional AS, unless it opens the next clause or join: in "t SET", t has no
    // alias.
    QString aliasAfter()
    {
        take("AS");
        static const QSet<QString> notAliases{QStringLiteral("SET"), QStringLiteral("ON"), QStringLiteral("USING"),
                                              QStringLiteral("WHERE"), QStringLiteral("JOIN"), QStringLiteral("INNER"),
                                              QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("CROSS"),
                                              QStringLiteral("STRAIGHT_JOIN"), QStringLiteral("NATURAL"),
                                              QStringLiteral("FROM"), QStringLiteral("ORDER"), QStringLiteral("LIMIT"),
                                              QStringLiteral("PARTITION"), QStringLiteral("FORCE"),
                                              QStringLiteral("USE"), QStringLiteral("IGNORE")};
        if (!isName() || anyWord(notAliases))
            return {};
        return m_tokens[m_at++].text.toLower();
    }
    // Aliases first, then table names, whole or as the last part of a qualified name: with
    // (shop.item, i), both "i" and "item" give "shop.item".
    static QString tableOf(const QList<Reference>& references, const QString& aliasOrTable)
    {
        for (const Reference& reference : references) {
            if (reference.alias == aliasOrTable)
                return reference.table;
        }
        for (const Reference& reference : references) {
            if (reference.table == aliasOrTable || reference.table.endsWith(QLatin1Char('.') + aliasOrTable))
                return reference.table;
        }
        return {};
    }
    // Every table named, as written: a write that could change any of them.
    static void allOf(const QList<Reference>& references, Judgement& effect)
    {
        // A derived table anywhere empties the list, including tables already added.
        for (const Reference& reference : references) {
            if (reference.table.isEmpty()) {
                effect.m_tables.clear();  // a derived table's columns cannot be told apart
                return;
            }
            effect.m_tables.append(reference.table);
        }
    }

    // One table: "UPDATE t SET a = 1" gives t. Several: each SET column's qualifier goes through
    // tableOf, so "UPDATE a x JOIN b y ON ... SET x.c = 1" gives only a. An unqualified or
    // unresolved column falls back to every table named. Without SET nothing is listed.
    void update(Judgement& effect)
    {
        effect.m_kind = Kind::Write;
        take("LOW_PRIORITY");
        take("IGNORE");
        const QList<Reference> tables = references({QStringLiteral("SET")});
        if (!take("SET"))
            return;
        if (tables.size() == 1) {
            allOf(tables, effect);
            return;
        }
        // Several tables: the ones whose columns are set.
        static const QSet<QString> end{QStringLiteral("WHERE"), QStringLiteral("ORDER"), QStringLiteral("LIMIT")};
        while (!atEnd() && !anyWord(end)) {
            const QString column = name();
            const qsizetype dot = column.lastIndexOf(QLatin1Char('.'));
            const QString table = dot < 0 ? QString() : tableOf(tables, column.left(dot));
            if (table.isEmpty()) {
                effect.m_tables.clear();
                allOf(tables, effect);
                return;
            }
            effect.m_tables.append(table);
            // Passes the assigned value, parentheses whole, to the next comma or clause.
            skipTo(end, ",");
            takeSymbol(",");
        }
    }

    // "DELETE FROM t WHERE ..." lists t as written, having no table list to resolve it in. "DELETE
    // x FROM a x JOIN b ..." and "DELETE FROM x USING a x ..." resolve each target through the
    // list, so x gives a. An unresolved target empties the list, and "DELETE x" with no FROM lists
    // nothing.
    void remove(Judgement& effect)
    {
        effect.m_kind = Kind::Write;
        while (anyWord({QStringLiteral("LOW_PRIORITY"), QStringLiteral("QUICK"), QStringLiteral("IGNORE")}))
            ++m_at;
        QStringList named;  // DELETE t1, t2 FROM ... or DELETE FROM t1, t2 USING ...
        const bool fromFirst = take("FROM");
        do {
            const QString table = name();
            if (!table.isEmpty())
                named.append(table);
        } while (takeSymbol(","));
        QList<Reference> tables;
        if ((!fromFirst && take("FROM")) || (fromFirst && take("USING")))
            tables = references({QStringLiteral("WHERE"), QStringLiteral("ORDER"), QStringLiteral("LIMIT"),
                                 QStringLiteral("RETURNING")});
        else if (!fromFirst)
            return;
        for (const QString& target : std::as_const(named)) {
            const QString table = tables.isEmpty() ? target : tableOf(tables, target);
            if (table.isEmpty()) {
                effect.m_tables.clear();
                return;
            }
            effect.m_tables.append(table);
        }
    }

    const StatementEffect::Server& m_server;
    QList<Token> m_tokens;
    bool m_uncertain = false;
    qsizetype m_at = 0;
};

} // namespace

StatementEffect StatementEffect::Of(const QString& sql, const Server& server)
{
    return StatementReader(sql, server).effect();
}
