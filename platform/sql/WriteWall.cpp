#include "platform/sql/WriteWall.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

struct WallState {
    QSet<QString> guarded;
    QHash<QString, QString> doors;             // connection -> the save that entered its transaction
    QHash<QString, QStringList> outsideSaves;  // connection -> reasons of the scopes running, innermost last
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

QString firstWord(const QString& sql)
{
    static const QRegularExpression word(QStringLiteral("^[\\s(]*([A-Za-z]+)"));
    return word.match(sql).captured(1).toUpper();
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

void WriteWall::Enter(const QString& connection, const QString& save)
{
    const QMutexLocker lock(&wallMutex());
    state().doors.insert(connection, save);
}

void WriteWall::Close(const QString& connection)
{
    const QMutexLocker lock(&wallMutex());
    state().doors.remove(connection);
}

QString WriteWall::Entered(const QString& connection)
{
    const QMutexLocker lock(&wallMutex());
    return state().doors.value(connection);
}

bool WriteWall::Reads(const QString& sql)
{
    static const QSet<QString> reads{QStringLiteral("SELECT"),   QStringLiteral("SHOW"), QStringLiteral("WITH"),
                                     QStringLiteral("DESCRIBE"), QStringLiteral("DESC"), QStringLiteral("EXPLAIN")};
    return reads.contains(firstWord(sql));
}

bool WriteWall::Writes(const QString& sql)
{
    return !Reads(sql) && firstWord(sql) != QLatin1String("SET");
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
    if (!Shut(connection) || !Writes(sql))
        return;
    throw WriteRefused(QStringLiteral("Enregistrement refusé : l'écriture « %1 » n'est passée par aucune vérification "
                                      "des droits de l'utilisateur ni des fiches qu'elle modifie. Rien n'a été "
                                      "enregistré ; signalez-le au responsable du programme.")
                           .arg(statementHead(sql)));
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
