/*
 * Decides, before each statement is sent, whether a guarded connection may run it, with all its
 * state in one process-wide WallState behind one mutex. Check judges the statement through
 * effectOf, which caches StatementEffect::Of by server version and text, and reads and session
 * settings pass at once. Under WriteOutsideSave scopes a write passes only if some scope's reason
 * opens it. Otherwise it needs a door entered with Enter, must leave the transaction alone and may
 * touch only the door's tables and procedures, after which the observer is told. Every refusal
 * throws WriteRefused with a French message naming the statement's head.
 */
#include "platform/sql/WriteWall.h"

#include "platform/sql/StatementEffect.h"

#include <algorithm>

#include <QHash>
#include <QSqlDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

// Every access below takes wallMutex first; the lock is released before StatementEffect::Of runs
// and before the observer is called.
struct WallState {
    // Connections whose writes Check judges; any other connection passes Check untouched.
    QSet<QString> guarded;
    QHash<QString, WriteDoor> doors;           // connection -> the door its transaction entered
    QHash<QString, QList<OutsideSave>> outsideSaves;  // connection -> reasons of the scopes running, innermost last
    // Reason -> what it opens; a reason never defined reads as a default opening, which opens
    // nothing.
    QHash<OutsideSave, OutsideSaveOpening> openings;
    QHash<QString, StatementEffect> effects;   // version and statement -> what it does: the same texts come back
    QHash<QString, unsigned long> versions;    // connection -> its server's version
    // Passed to StatementEffect::Of on each cache miss; cached effects depend on it, so changing
    // it clears effects.
    QHash<QString, QStringList> writingFunctions;
    WriteWall::WriteObserver observer;
};

// A test's other workstation may run statements from a thread of its own.
QMutex& wallMutex()
{
    // A function-local static, built on first use with thread-safe initialisation.
    static QMutex mutex;
    return mutex;
}

WallState& state()
{
    static WallState wall;
    return wall;
}

// The statement as a developer finds it in the code: its verb and the
// tables it writes ("INSERT INTO journal", "UPDATE recu R, recu_frais F").
QString statementHead(const QString& sql)
{
    // The head ends at the first "(" or at one of these words between spaces. "UPDATE recu R SET n
    // = 1" becomes "UPDATE recu R", and "INSERT INTO journal (a) VALUES (1)" becomes "INSERT INTO
    // journal".
    static const QRegularExpression end(
        QStringLiteral("[(]|\\s(SET|VALUES|VALUE|SELECT|WHERE|ON|PARTITION)\\s"),
        QRegularExpression::CaseInsensitiveOption);
    // Collapses newlines and runs of spaces into single spaces, so the keywords match and the
    // message stays on one line.
    QString head = sql.simplified();
    const QRegularExpressionMatch found = end.match(head);
    if (found.hasMatch())
        head.truncate(found.capturedStart());
    constexpr int longest = 60;
    if (head.size() > longest)
        head = head.left(longest) + QStringLiteral("…");
    return head.trimmed();
}

// The statement as the connection's server reads it (an empty connection:
// a server unknown).
StatementEffect effectOf(const QString& connection, const QString& sql)
{
    // When the cache is full it is emptied whole rather than trimmed entry by entry.
    constexpr int remembered = 2000;
    StatementEffect::Server server;
    QString key;
    {
        const QMutexLocker lock(&wallMutex());
        // 0 for a connection never told its version, and for the empty connection that Reads
        // passes.
        server.version = state().versions.value(connection);
        // The version is part of the key because executable comments make the same text read
        // differently per server, e.g. "100611\nSELECT 1".
        key = QString::number(server.version) + QLatin1Char('\n') + sql;
        const auto known = state().effects.constFind(key);
        if (known != state().effects.constEnd())
            return *known;
        server.writingFunctions = state().writingFunctions;
    }
    // Parsed without the lock. Two threads may judge the same text at once, and the later insert
    // replaces the earlier.
    const StatementEffect effect = StatementEffect::Of(sql, server);
    const QMutexLocker lock(&wallMutex());
    if (state().effects.size() >= remembered)
        state().effects.clear();
    state().effects.insert(key, effect);
    return effect;
}

[[noreturn]] void refuseTransactionChange(const QString& sql, const QString& save)
{
    throw WriteRefused(QStringLiteral("Enregistrement refusé : l'instruction « %1 » terminerait ou changerait la "
                                      "transaction de l'enregistrement « %2 », hors de ses vérifications. Rien n'a "
                                      "été enregistré ; signalez-le au responsable du programme.")
                           .arg(statementHead(sql), save));
}

[[noreturn]] void refuseWithoutDoor(const QString& sql)
{
    throw WriteRefused(QStringLiteral("Enregistrement refusé : l'écriture « %1 » n'est passée par aucune vérification "
                                      "des droits de l'utilisateur ni des fiches qu'elle modifie. Rien n'a été "
                                      "enregistré ; signalez-le au responsable du programme.")
                           .arg(statementHead(sql)));
}

[[noreturn]] void refuseOutsideDoor(const QString& sql, const QString& save, const QStringList& foreign)
{
    // Names the foreign tables: {"recu", "journal"} gives "les tables « recu », « journal »". With
    // none it names what no save can declare, the case of targets unknown.
    const QString what = foreign.isEmpty()
                             ? QStringLiteral("ce qu'aucun enregistrement ne peut déclarer")
                             : (foreign.size() == 1 ? QStringLiteral("la table « %1 »")
                                                    : QStringLiteral("les tables « %1 »"))
                                   .arg(foreign.join(QStringLiteral(" », « ")));
    throw WriteRefused(QStringLiteral("Enregistrement refusé : l'écriture « %1 » modifie %2, hors de ce que "
                                      "l'enregistrement « %3 » déclare écrire. Rien n'a été enregistré ; "
                                      "signalez-le au responsable du programme.")
                           .arg(statementHead(sql), what, save));
}

// A table named with the connection's own database ("bd_2011_2012.parametres")
// is the table of that name the door declares.
QStringList ownDatabaseUnnamed(const QString& connection, QStringList tables)
{
    QString own;
    for (QString& table : tables) {
        if (!table.contains(QLatin1Char('.')))
            continue;
        // The database name is looked up once, at the first dotted table, without opening the
        // connection. With database "BD_2011_2012", "bd_2011_2012.parametres" becomes
        // "parametres", and a table of another database keeps its prefix.
        if (own.isEmpty())
            own = QSqlDatabase::database(connection, false).databaseName().toLower() + QLatin1Char('.');
        if (table.startsWith(own))
            table.remove(0, own.size());
    }
    return tables;
}

// The tables the statement writes through the door, those it does not own
// (or owns through another statement alone) in `foreign` (empty with no
// table when they cannot be told).
QStringList tablesWritten(const QString& connection, const QString& sql, const StatementEffect& effect,
                          const WriteDoor& door, QStringList& foreign, bool& unknown)
{
    unknown = effect.targetsUnknown();
    QStringList tables = ownDatabaseUnnamed(connection, effect.tables());
    // The statement's own tables are the door's; a procedure's are its own.
    for (const QString& table : std::as_const(tables)) {
        // A table is foreign when the door does not declare it, or when the door opens it to one
        // statement and this one differs after whitespace is collapsed; case still counts.
        const auto only = door.onlyThrough.constFind(table);
        if (!door.tables.contains(table)
            || (only != door.onlyThrough.constEnd() && sql.simplified() != only->simplified()))
            foreign.append(table);
    }
    // A declared procedure's tables join the result for the observer without being checked against
    // door.tables. An undeclared procedure's name goes into foreign.
    if (!effect.procedure().isEmpty()) {
        const auto declared = door.procedures.constFind(effect.procedure());
        if (declared == door.procedures.constEnd())
            foreign.append(effect.procedure());
        else
            tables += *declared;
    }
    return tables;
}

// A test's or a benchmark's rows, below the program's saves.
bool opensEverything(OutsideSave reason)
{
    return reason == OutsideSave::TestFixtures || reason == OutsideSave::BenchmarkRows;
}

// A write under WriteOutsideSave scopes: let through when one of their
// reasons opens all it does.
void checkOutsideSave(const QString& connection, const QString& sql, const StatementEffect& effect,
                      const QList<OutsideSave>& reasons)
{
    // The openings are copied under the lock so that the matching below runs without it.
    QList<OutsideSaveOpening> openings;
    {
        const QMutexLocker lock(&wallMutex());
        for (const OutsideSave reason : reasons) {
            // One such reason lets the write through, whatever the other scopes running.
            if (opensEverything(reason))
                return;
            openings.append(state().openings.value(reason));
        }
    }
    const QStringList tables = ownDatabaseUnnamed(connection, effect.tables());
    for (const OutsideSaveOpening& opening : std::as_const(openings)) {
        // No opening lets through a statement that touches the transaction.
        if (effect.touchesTransaction())
            continue;
        // ANALYZE passes where the opening allows statistics. Any other write needs known targets,
        // its procedure (if any) among the opening's procedures and every table among its tables.
        // With an opening of {journal}, "INSERT INTO journal" passes and "UPDATE recu" falls
        // through to the refusal. One opening suffices.
        if (effect.refreshesStatistics() ? opening.statistics
                                         : (!effect.targetsUnknown()
                                            && (effect.procedure().isEmpty()
                                                || opening.procedures.contains(effect.procedure()))
                                            && std::all_of(tables.cbegin(), tables.cend(), [&](const QString& table) {
                                                   return opening.tables.contains(table);
                                               })))
            return;
    }
    // The message names the innermost scope's reason, or a general phrase when it gives none.
    throw WriteRefused(QStringLiteral("Enregistrement refusé : l'écriture « %1 » va au-delà de ce que %2 permet "
                                      "d'écrire. Rien n'a été enregistré ; signalez-le au responsable du programme.")
                           .arg(statementHead(sql),
                                openings.isEmpty() || openings.last().why.isEmpty()
                                    ? QStringLiteral("l'écriture hors enregistrement")
                                    : openings.last().why));
}

} // namespace

void WriteWall::Guard(const QString& connection, bool guarded)
{
    const QMutexLocker lock(&wallMutex());
    if (guarded)
        state().guarded.insert(connection);
    else
        state().guarded.remove(connection);
}

void WriteWall::Enter(const QString& connection, WriteDoor door)
{
    // Tables and onlyThrough keys are lower-cased to match the lower-case effect. The onlyThrough
    // statements and the procedure names are kept as given, so procedures match only when their
    // keys are lower-case.
    for (QString& table : door.tables)
        table = table.toLower();
    QHash<QString, QString> onlyThrough;
    for (auto only = door.onlyThrough.cbegin(); only != door.onlyThrough.cend(); ++only)
        onlyThrough.insert(only.key().toLower(), only.value());
    door.onlyThrough = std::move(onlyThrough);
    const QMutexLocker lock(&wallMutex());
    // Replaces any door already entered on the connection.
    state().doors.insert(connection, std::move(door));
}

void WriteWall::Close(const QString& connection)
{
    const QMutexLocker lock(&wallMutex());
    state().doors.remove(connection);
}

QString WriteWall::Entered(const QString& connection)
{
    const QMutexLocker lock(&wallMutex());
    // A connection with no door yields a default door, whose save is empty.
    return state().doors.value(connection).save;
}

bool WriteWall::Reads(const QString& sql)
{
    // The empty connection gets version 0, so its cache entries are shared with connections of
    // unknown version.
    return effectOf(QString(), sql).reads();
}

void WriteWall::KnowServer(const QString& connection, unsigned long version)
{
    const QMutexLocker lock(&wallMutex());
    // The cache is kept: its keys carry the version, so a new version simply gets its own entries.
    state().versions.insert(connection, version);
}

void WriteWall::KnowWritingFunctions(const QHash<QString, QStringList>& functions)
{
    const QMutexLocker lock(&wallMutex());
    // Unchanged functions keep the cache; otherwise the cache is cleared, since its effects were
    // judged with the old ones.
    if (state().writingFunctions == functions)
        return;
    state().writingFunctions = functions;
    state().effects.clear();
}

void WriteWall::ObserveWrites(WriteObserver observer)
{
    const QMutexLocker lock(&wallMutex());
    state().observer = std::move(observer);
}

bool WriteWall::Shut(const QString& connection)
{
    const QMutexLocker lock(&wallMutex());
    const WallState& wall = state();
    // The same conditions under which Check refuses a write for want of a door; an absent
    // connection reads as no scope.
    return wall.guarded.contains(connection) && !wall.doors.contains(connection)
           && wall.outsideSaves.value(connection).isEmpty();
}

void WriteWall::Check(const QString& connection, const QString& sql)
{
    QList<OutsideSave> outsideSaves;
    {
        const QMutexLocker lock(&wallMutex());
        const WallState& wall = state();
        if (!wall.guarded.contains(connection))
            return;
        // The scopes are copied and the lock released before effectOf, which takes the same
        // non-recursive mutex itself.
        outsideSaves = wall.outsideSaves.value(connection);
    }
    const StatementEffect effect = effectOf(connection, sql);
    // Reads and session settings pass even with no door entered.
    if (!effect.writes())
        return;
    // While a scope runs, the door is never consulted, even when one was entered.
    if (!outsideSaves.isEmpty()) {
        checkOutsideSave(connection, sql, effect, outsideSaves);
        return;
    }
    WriteDoor door;
    WriteObserver observer;
    {
        const QMutexLocker lock(&wallMutex());
        const auto entered = state().doors.constFind(connection);
        if (entered == state().doors.constEnd())
            refuseWithoutDoor(sql);
        // The door and observer are copied so the checks and the observer call run unlocked; a
        // throw above unlocks through the locker's destructor.
        door = *entered;
        observer = state().observer;
    }
    // Refused before the tables are looked at, so a COMMIT is refused under any door.
    if (effect.touchesTransaction())
        refuseTransactionChange(sql, door.save);
    QStringList foreign;
    bool unknown = false;
    const QStringList tables = tablesWritten(connection, sql, effect, door, foreign, unknown);
    if (unknown || !foreign.isEmpty())
        refuseOutsideDoor(sql, door.save, foreign);
    // The observer receives the tables with the own database's prefix removed, plus a declared
    // procedure's tables.
    if (observer)
        observer(door.save, tables);
}

WriteOutsideSave::WriteOutsideSave(QString connection, OutsideSave reason) : m_connection(std::move(connection))
{
    const QMutexLocker lock(&wallMutex());
    // operator[] creates the list on first use; scopes stack, innermost last.
    state().outsideSaves[m_connection].append(reason);
}

WriteOutsideSave::~WriteOutsideSave()
{
    const QMutexLocker lock(&wallMutex());
    // Pops the innermost reason, relying on scopes ending in reverse order. The emptied list stays
    // in the hash, which Shut reads as no scope.
    QList<OutsideSave>& reasons = state().outsideSaves[m_connection];
    if (!reasons.isEmpty())
        reasons.removeLast();
}

void WriteOutsideSave::Define(OutsideSave reason, OutsideSaveOpening opening)
{
    // Lower-cased to match the effect's lower-case tables and procedure; a later Define of the
    // same reason replaces the earlier.
    for (QString& table : opening.tables)
        table = table.toLower();
    for (QString& procedure : opening.procedures)
        procedure = procedure.toLower();
    const QMutexLocker lock(&wallMutex());
    state().openings.insert(reason, std::move(opening));
}
