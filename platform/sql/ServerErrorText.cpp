#include "platform/sql/ServerErrorText.h"

#include "platform/sql/AppError.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace {

bool isOneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The account, its password or the database named refused by the server.
bool isLoginRefused(int code)
{
    return isOneOf(code, {1044, 1045, 1049, 1698});
}

// The server's own limit on a statement's time (max_statement_time) ended it.
constexpr int statementTimeout = 1969;

// A value the table does not take: empty where required, out of range, wrong
// type, too long, a foreign key or a check constraint.
bool isValueRefused(int code)
{
    return isOneOf(code, {1048, 1264, 1265, 1292, 1366, 1406, 1451, 1452, 1586, 1690, 3819, 4025});
}

} // namespace

namespace ServerErrorText {

bool IsConnectionLost(int code)
{
    // Gone away, lost during a query (or at a read), killed, shut down, or
    // closed by the server after a long idleness.
    return isOneOf(code, {2006, 2013, 2055, 1927, 1053, 4031});
}

bool IsConnectionLost(const AppError& error)
{
    return error.serverCode() && IsConnectionLost(*error.serverCode());
}

bool IsUnreachable(int code)
{
    // No socket, no route, unknown host, handshake or TLS refused, or the
    // session lost before it began.
    return isOneOf(code, {2001, 2002, 2003, 2004, 2005, 2012, 2026}) || IsConnectionLost(code);
}

bool IsRecordHeld(int code)
{
    return code == LockWaitTimeout || code == Deadlock;
}

bool IsTriggerLoadBroken(const AppError& error)
{
    constexpr int parseError = 1064;
    return error.serverCode() == parseError && error.message().contains(QStringLiteral("has an error in its body"));
}

bool IsSessionRoutineLost(const AppError& error)
{
    constexpr int noSuchTable = 1146;
    constexpr int noSuchRoutine = 1305;
    return error.serverCode() == noSuchTable || error.serverCode() == noSuchRoutine;
}

QString AlreadyStored(const QString& serverText)
{
    // The value is quoted first and the key last, whatever the server's
    // language; a value may hold quotes itself, so it runs to the quote
    // that opens the key's name.
    static const QRegularExpression entry(QStringLiteral("'(.*)'[^']*'([^']*)'\\s*$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = entry.match(serverText);
    const QString value = match.hasMatch() ? match.captured(1).trimmed() : QString();
    // A name's or a code's key ("..._cle") holds it without its spaces, so
    // that two spellings differing by a space are one: the value the user
    // reads is his own text, spaces aside.
    const QString spacesAside =
        match.captured(2).endsWith(QStringLiteral("_cle")) ? QStringLiteral(" (espaces mis à part)") : QString();
    const QString what = value.isEmpty() ? QStringLiteral("Cette valeur")
                                         : QStringLiteral("La valeur « %1 »%2").arg(value, spacesAside);
    return what + QStringLiteral(" est déjà enregistrée, peut-être à l'instant à un autre poste de travail : "
                                 "rien n'a été enregistré.");
}

QString Unreachable(const QString& hostPort)
{
    return QStringLiteral("Le serveur de base de données est injoignable à l'adresse %1.").arg(hostPort);
}

// How NotAnswering ends: the work given up, what became of it not said.
const QString givenUp = QStringLiteral("l'opération a été abandonnée.");

QString NotAnswering(const QString& hostPort)
{
    return QStringLiteral("Le serveur de base de données (%1) ne répond plus : ").arg(hostPort) + givenUp;
}

QString NothingKeptAfterSilence(const QString& text)
{
    QString told = text;
    return told.replace(givenUp, QStringLiteral("l'opération a été abandonnée : rien n'a été enregistré."));
}

QString Silent(const QString& hostPort)
{
    return QStringLiteral("Le serveur de base de données (%1) ne répond plus.").arg(hostPort);
}

bool SaysNotAnswering(const AppError& error)
{
    return error.message().contains(QStringLiteral(") ne répond plus"));
}

QString ConnectionLost()
{
    return QStringLiteral("La connexion au serveur de base de données a été perdue : rien de cette opération "
                          "n'a été enregistré. Elle sera rétablie à la prochaine action.");
}

QString ConnectionLostWhileCommitting()
{
    return QStringLiteral("La connexion au serveur de base de données a été perdue pendant la validation : "
                          "l'opération a peut-être été enregistrée. ")
           + CheckBeforeRedoing();
}

QString ReplyLost()
{
    return QStringLiteral("La connexion au serveur de base de données a été perdue avant sa réponse : "
                          "l'opération a peut-être été enregistrée. ")
           + CheckBeforeRedoing();
}

QString CheckBeforeRedoing()
{
    return QStringLiteral("Vérifiez-le (en rouvrant la fiche ou la liste concernée) avant de la refaire.");
}

bool SaysMaybeRecorded(const QString& text)
{
    return text.contains(QStringLiteral("a peut-être été enregistré"));
}

QString WithoutCancellationClaim(const QString& text)
{
    if (!SaysMaybeRecorded(text))
        return text;
    // "Opération annulée" with the punctuation that joined it to the next
    // words, wherever a form's heading put it.
    static const QRegularExpression claim(QStringLiteral("Opération annulée *[.,:]? *"));
    static const QRegularExpression blanksBeforeBreak(QStringLiteral(" +(?=[\\r\\n])"));
    QString told = text;
    told.remove(claim);
    told.remove(blanksBeforeBreak);
    if (!told.isEmpty())
        told[0] = told[0].toUpper();
    return told;
}

AppError LostConnectionRestated(const AppError& lost, const QString& sentence)
{
    QString message = lost.message();
    message.replace(ConnectionLost(), sentence);
    return AppError(message, lost.serverCode());
}

QString RecordHeld()
{
    return QStringLiteral("Un autre poste de travail est en train d'enregistrer sur cette fiche : rien n'a été "
                          "enregistré. Veuillez réessayer dans un instant.");
}

QString TooLong()
{
    return QStringLiteral("Le serveur de base de données a interrompu l'opération, qui durait trop longtemps : "
                          "rien n'a été enregistré. Veuillez réessayer dans un instant.");
}

QString ForStatement(int code, const QString& serverText)
{
    // A refusal the database's own routines and triggers raise (SIGNAL) is
    // written for the user already, in French.
    constexpr int signalledByTheDatabase = 1644;
    if (code == signalledByTheDatabase)
        return serverText.trimmed();
    // A wait the server gave up is said whole in French: its own text ("Lock
    // wait timeout exceeded; try restarting transaction") tells the user
    // nothing more, and nothing he can do.
    if (IsRecordHeld(code))
        return RecordHeld();
    if (code == statementTimeout)
        return TooLong();
    // So is a connection lost: "Server has gone away" or "Lost connection to
    // server during query" adds nothing the French does not say.
    if (IsConnectionLost(code))
        return ConnectionLost();
    // The value already stored is named: the server's text, with its key's
    // name, tells the user nothing more.
    if (code == DuplicateEntry)
        return AlreadyStored(serverText);
    QString sentence;
    if (isValueRefused(code))
        sentence = QStringLiteral("Le serveur de base de données a refusé la valeur donnée.");
    else
        sentence = QStringLiteral("Le serveur de base de données a refusé l'opération.");
    return FrenchFirst(sentence, serverText);
}

QString ForConnecting(int code, const QString& serverText, const QString& hostPort)
{
    // A session lost while it opened is said whole, as any connection lost;
    // how the connection failed otherwise ("Can't connect ... (111)") tells
    // the technician where to look.
    if (IsConnectionLost(code))
        return Unreachable(hostPort);
    if (IsUnreachable(code))
        return FrenchFirst(Unreachable(hostPort), serverText);
    if (isLoginRefused(code))
        return FrenchFirst(QStringLiteral("Le serveur de base de données a refusé la connexion."), serverText);
    return ForStatement(code, serverText);
}

QString FrenchFirst(const QString& sentence, const QString& serverText)
{
    const QString server = serverText.trimmed();
    return server.isEmpty() ? sentence : sentence + QStringLiteral("\r\n") + server;
}

} // namespace ServerErrorText
