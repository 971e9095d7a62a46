#include "platform/sql/WriteWall.h"

#include "platform/sql/StatementEffect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

struct WallState {
    QSet<QString> guarded;
    QHash<QString, WriteDoor> doors;           // connection -> the door its transaction entered
    QHash<QString, QStringList> outsideSaves;  // connection -> reasons of the scopes running, innermost last
    QHash<QString, StatementEffect> effects;   // statement -> what it does: the same texts come back
    WriteWall::WriteObserver observer;
};

// A test's other workstation may run statements from a thread of its own.
QMutex& wallMutex()
{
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
    static const QRegularExpression end(
        QStringLiteral("[(]|\\s(SET|VALUES|VALUE|SELECT|WHERE|ON|PARTITION)\\s"),
        QRegularExpression::CaseInsensitiveOption);
    QString head = sql.simplified();
    const QRegularExpressionMatch found = end.match(head);
    if (found.hasMatch())
        head.truncate(found.capturedStart());
    constexpr int longest = 60;
    if (head.size() > longest)
        head = head.left(longest) + QStringLiteral("…");
    return head.trimmed();
}

StatementEffect effectOf(const QString& sql)
{
    constexpr int remembered = 2000;
    {
        const QMutexLocker lock(&wallMutex());
        const auto known = state().effects.constFind(sql);
        if (known != state().effects.constEnd())
            return *known;
    }
    const StatementEffect effect = StatementEffect::Of(sql);
    const QMutexLocker lock(&wallMutex());
    if (state().effects.size() >= remembered)
        state().effects.clear();
    state().effects.insert(sql, effect);
    return effect;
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
        if (own.isEmpty())
            own = QSqlDatabase::database(connection, false).databaseName().toLower() + QLatin1Char('.');
        if (table.startsWith(own))
            table.remove(0, own.size());
    }
    return tables;
}

// The tables the statement writes through the door, those it does not own
// in `foreign` (empty with no table when they cannot be told).
QStringList tablesWritten(const QString& connection, const StatementEffect& effect, const WriteDoor& door,
                          QStringList& foreign, bool& unknown)
{
    unknown = effect.targetsUnknown();
    QStringList tables = ownDatabaseUnnamed(connection, effect.tables());
    if (!effect.procedure().isEmpty()) {
        const auto declared = door.procedures.constFind(effect.procedure());
        if (declared == door.procedures.constEnd())
            foreign.append(effect.procedure());
        else
            tables += *declared;
    }
    for (const QString& table : std::as_const(tables)) {
        if (!door.tables.contains(table))
            foreign.append(table);
    }
    return tables;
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
    for (QString& table : door.tables)
        table = table.toLower();
    const QMutexLocker lock(&wallMutex());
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
    return state().doors.value(connection).save;
}

bool WriteWall::Reads(const QString& sql)
{
    return effectOf(sql).reads();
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
    return wall.guarded.contains(connection) && !wall.doors.contains(connection)
           && wall.outsideSaves.value(connection).isEmpty();
}

void WriteWall::Check(const QString& connection, const QString& sql)
{
    {
        const QMutexLocker lock(&wallMutex());
        const WallState& wall = state();
        if (!wall.guarded.contains(connection) || !wall.outsideSaves.value(connection).isEmpty())
            return;
    }
    const StatementEffect effect = effectOf(sql);
    if (!effect.writes())
        return;
    WriteDoor door;
    WriteObserver observer;
    {
        const QMutexLocker lock(&wallMutex());
        const auto entered = state().doors.constFind(connection);
        if (entered == state().doors.constEnd())
            refuseWithoutDoor(sql);
        door = *entered;
        observer = state().observer;
    }
    QStringList foreign;
    bool unknown = false;
    const QStringList tables = tablesWritten(connection, effect, door, foreign, unknown);
    if (unknown || !foreign.isEmpty())
        refuseOutsideDoor(sql, door.save, foreign);
    if (observer)
        observer(door.save, tables);
}

WriteOutsideSave::WriteOutsideSave(QString connection, QString reason) : m_connection(std::move(connection))
{
    const QMutexLocker lock(&wallMutex());
    state().outsideSaves[m_connection].append(std::move(reason));
}

WriteOutsideSave::~WriteOutsideSave()
{
    const QMutexLocker lock(&wallMutex());
    QStringList& reasons = state().outsideSaves[m_connection];
    if (!reasons.isEmpty())
        reasons.removeLast();
}
