/*
 * Checks how StatementEffect classifies one SQL statement against a described server: its kind
 * (Read, Write or SessionSetting), the tables it changes, a called procedure, whether its targets
 * are unknown, whether it touches the transaction and whether it refreshes statistics. Each test
 * runs a table of statements through effectOf and compares every reported property. The first
 * table uses the shared server, and the second pairs each statement with its own server.
 */
#include "platform/sql/StatementEffect.h"

#include <gtest/gtest.h>

namespace {

using Kind = StatementEffect::Kind;

// A MariaDB 10.11.2 server with no stored function that writes.
const StatementEffect::Server server{101102};

// Turns the UTF-8 literal into a QString and classifies it against `on`, which defaults to the
// shared server above.
StatementEffect effectOf(const char* sql, const StatementEffect::Server& on = server)
{
    return StatementEffect::Of(QString::fromUtf8(sql), on);
}

// The wall judges a statement by what the server would do with it, however
// it is dressed: a write hidden behind a comment, a SET, a WITH or a
// parenthesis is a write, with the tables it changes.
TEST(StatementEffectTest, AStatementIsJudgedByWhatItDoesNotByItsFirstWord)
{
    // One row per statement: its text, the expected kind and the expected changed tables. Tables
    // are expected lowercased and in a set order. An UPDATE whose SET names only R.etat yields
    // only "recu". The JOIN form whose SET names F.solde first yields "recu_frais" before "recu".
    // An unqualified column yields both joined tables in join order.
    const struct {
        const char* sql;
        Kind kind;
        QStringList tables;
    } cases[] = {
        {"SELECT * FROM recu WHERE numero = ? FOR UPDATE", Kind::Read, {}},
        {"(SELECT 1) UNION (SELECT 2)", Kind::Read, {}},
        {"WITH t AS (SELECT mat FROM eleve) SELECT * FROM t", Kind::Read, {}},
        {"SHOW VARIABLES LIKE 'version'", Kind::Read, {}},
        {"EXPLAIN SELECT * FROM eleve", Kind::Read, {}},
        {"SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED", Kind::SessionSetting, {}},
        {"SET NAMES utf8mb4", Kind::SessionSetting, {}},
        {"SET @@SESSION.innodb_lock_wait_timeout = 10", Kind::SessionSetting, {}},
        {"SET STATEMENT max_statement_time=10 FOR SELECT * FROM eleve", Kind::Read, {}},
        // Writes, with their tables.
        {"INSERT INTO journal (libelle) VALUES (?)", Kind::Write, {"journal"}},
        {"INSERT IGNORE INTO Personne (mat) SELECT mat FROM `bd_2010_2011`.personne", Kind::Write, {"personne"}},
        {"INSERT LOW_PRIORITY frais (libelle) VALUES ('x')", Kind::Write, {"frais"}},
        {"REPLACE INTO `droits` (utilisateur, droit) VALUES (?, ?)", Kind::Write, {"droits"}},
        {"UPDATE eleve E SET E.en_regle = '1' WHERE E.mat = ?", Kind::Write, {"eleve"}},
        {"UPDATE recu R, recu_frais F SET R.etat = 'A' WHERE F.numero_recu = R.numero", Kind::Write, {"recu"}},
        {"UPDATE recu R JOIN recu_frais F ON F.numero_recu = R.numero SET F.solde = 0, R.etat = 'A'", Kind::Write,
         {"recu_frais", "recu"}},
        {"UPDATE recu R, recu_frais F SET etat = 'A'", Kind::Write, {"recu", "recu_frais"}},
        {"DELETE FROM salle WHERE code = ?", Kind::Write, {"salle"}},
        {"DELETE T FROM tranche_eleve T JOIN eleve E ON E.mat = T.mat_eleve WHERE E.idclasse = ?", Kind::Write,
         {"tranche_eleve"}},
        {"DELETE FROM T USING tranche_eleve T, eleve E WHERE E.mat = T.mat_eleve", Kind::Write, {"tranche_eleve"}},
        // Disguises.
        {"/* lecture */ INSERT INTO frais (libelle) VALUES ('x')", Kind::Write, {"frais"}},
        {"-- lecture\nDELETE FROM droits", Kind::Write, {"droits"}},
        {"# lecture\nDELETE FROM droits", Kind::Write, {"droits"}},
        {"/*!40101 DELETE */ FROM droits", Kind::Write, {"droits"}},
        {"/*M!100000 UPDATE */ frais SET libelle = 'x'", Kind::Write, {"frais"}},
        {"SELECT '/*' AS a; DELETE FROM droits", Kind::Write, {}},
        {"SET STATEMENT max_statement_time=10 FOR INSERT INTO frais (libelle) VALUES ('x')", Kind::Write,
         {"frais"}},
        {"SET STATEMENT max_statement_time=10 FOR UPDATE droits SET droit = 'X'", Kind::Write, {"droits"}},
        {"WITH f AS (SELECT 1) UPDATE frais SET libelle = 'x'", Kind::Write, {"frais"}},
        {"WITH RECURSIVE f (n) AS (SELECT 1) DELETE FROM frais", Kind::Write, {"frais"}},
        {"SELECT * FROM eleve INTO OUTFILE '/tmp/eleves'", Kind::Write, {}},
        {"EXPLAIN ANALYZE DELETE FROM frais", Kind::Write, {}},
        {"SET PASSWORD FOR 'orvane'@'%' = PASSWORD('x')", Kind::Write, {}},
        {"SET GLOBAL read_only = 1", Kind::Write, {}},
        {"SET @@GLOBAL.max_connections = 1", Kind::Write, {}},
        {"SET DEFAULT ROLE admin FOR orvane", Kind::Write, {}},
        {"DO RELEASE_LOCK('x')", Kind::Write, {}},
        {"LOAD DATA INFILE '/tmp/f' INTO TABLE frais", Kind::Write, {}},
        {"HANDLER frais OPEN", Kind::Write, {}},
        {"USE mysql", Kind::Write, {}},
        {"TRUNCATE TABLE frais", Kind::Write, {}},
        {"DROP TABLE frais", Kind::Write, {}},
        {"ALTER TABLE frais ADD x INT", Kind::Write, {}},
        {"CREATE TABLE x (a INT)", Kind::Write, {}},
        {"RENAME TABLE frais TO f", Kind::Write, {}},
        {"GRANT ALL ON *.* TO orvane", Kind::Write, {}},
        {"COMMIT", Kind::Write, {}},
        {"PREPARE s FROM 'DELETE FROM frais'", Kind::Write, {}},
    };
    // SCOPED_TRACE labels any failing expectation with the statement's text, so one failing row
    // does not hide which statement it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const StatementEffect effect = effectOf(c.sql);
        EXPECT_EQ(effect.kind(), c.kind);
        // QStringList equality is case- and order-sensitive, so this also checks the lowercasing
        // and the order of the tables.
        EXPECT_EQ(effect.tables(), c.tables);
    }
}

// A procedure's writes are declared with the saves that call it.
TEST(StatementEffectTest, ACallNamesItsProcedure)
{
    // The procedure name is expected lowercased. Its targets are not unknown even though no tables
    // are listed, whereas a DROP TABLE has no listed tables and unknown targets.
    const StatementEffect call = effectOf("CALL Enregistrer_Paiement(?, ?)");
    EXPECT_TRUE(call.writes());
    EXPECT_EQ(call.procedure(), QStringLiteral("enregistrer_paiement"));
    EXPECT_FALSE(call.targetsUnknown());
    EXPECT_TRUE(effectOf("DROP TABLE frais").targetsUnknown());
}

// Statements the server runs otherwise than their text first suggests: a
// versioned comment is code only up to the server's version, a stored
// function may write, a statement may end the save's transaction or move a
// sequence.
TEST(StatementEffectTest, AStatementIsReadAsItsServerRunsIt)
{
    // A server with no version, so a versioned comment cannot be settled. The matching row expects
    // a write with no tables.
    const StatementEffect::Server unknown{};
    // Same version as the shared server, plus one stored function and the table it writes. A call
    // to it inside a statement adds that table, but its name inside a string literal does not.
    const StatementEffect::Server writingFunction{101102, {{QStringLiteral("noter_visite"), {QStringLiteral("journal")}}}};
    const struct {
        const char* sql;
        StatementEffect::Server on;
        Kind kind;
        QStringList tables;
        // Whether the statement is expected to start, end or otherwise affect the surrounding
        // transaction. For example, it is expected for SET autocommit, SAVEPOINT or LOCK TABLES.
        bool transaction;
    } cases[] = {
        {"/*!999999 SELECT 1, */ DELETE FROM droits", server, Kind::Write, {"droits"}, false},
        {"/*M!999999 SELECT 1, */ DELETE FROM droits", server, Kind::Write, {"droits"}, false},
        {"/*!100000 DELETE FROM droits */", server, Kind::Write, {"droits"}, false},
        {"/*!999999 DELETE FROM droits */ SELECT 1", server, Kind::Read, {}, false},
        {"/*!999999 SELECT 1, */ DELETE FROM droits", unknown, Kind::Write, {}, false},
        {"SELECT noter_visite(?)", writingFunction, Kind::Write, {"journal"}, false},
        {"UPDATE salle SET nom = noter_visite(?)", writingFunction, Kind::Write, {"salle", "journal"}, false},
        {"SELECT 'noter_visite(1)'", writingFunction, Kind::Read, {}, false},
        {"SELECT NEXTVAL(numeros)", server, Kind::Write, {}, false},
        {"SELECT SETVAL(numeros, 5)", server, Kind::Write, {}, false},
        {"SELECT LASTVAL(numeros)", server, Kind::Write, {}, false},
        {"INSERT INTO recu (numero) VALUES (NEXT VALUE FOR numeros)", server, Kind::Write, {}, false},
        {"SET autocommit = 1", server, Kind::Write, {}, true},
        {"SET @@session.autocommit = 1, NAMES utf8mb4", server, Kind::Write, {}, true},
        {"START TRANSACTION", server, Kind::Write, {}, true},
        {"BEGIN", server, Kind::Write, {}, true},
        {"COMMIT", server, Kind::Write, {}, true},
        {"ROLLBACK TO SAVEPOINT a", server, Kind::Write, {}, true},
        {"SAVEPOINT a", server, Kind::Write, {}, true},
        {"XA START 'x'", server, Kind::Write, {}, true},
        {"LOCK TABLES droits WRITE", server, Kind::Write, {}, true},
        {"SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED", server, Kind::SessionSetting, {}, false},
        {"ANALYZE TABLE eleve, journal", server, Kind::Write, {"eleve", "journal"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const StatementEffect effect = effectOf(c.sql, c.on);
        EXPECT_EQ(effect.kind(), c.kind);
        EXPECT_EQ(effect.tables(), c.tables);
        EXPECT_EQ(effect.touchesTransaction(), c.transaction);
        // Statistics refresh is expected exactly for the rows whose text starts with "ANALYZE".
        // Here that is only the ANALYZE TABLE row, since EXPLAIN ANALYZE starts otherwise.
        EXPECT_EQ(effect.refreshesStatistics(), QByteArray(c.sql).startsWith("ANALYZE"));
    }
}

} // namespace
