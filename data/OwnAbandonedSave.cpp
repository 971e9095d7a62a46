/*
 * Remembers, for the whole process, when this workstation last abandoned a save because the server
 * stopped answering. A lock wait met before the server's idle-transaction limit runs out is then
 * told as that save's own lock, not another workstation's. NoteFailure sets the time, MayHold
 * tests a failure against it, and Restated and Told rewrite the message.
 */
#include "data/OwnAbandonedSave.h"

#include "data/KVDataModuleU.h"
#include "data/ServerWaits.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/SqlRunner.h"

#include <QDateTime>

namespace OwnAbandonedSave {

namespace {

QDateTime& abandonedAt()
{
    // Invalid until the first noted failure, so MayHold stays false until then.
    static QDateTime when;
    return when;
}

QDateTime locksFreed()
{
    // Example: a last statement sent at 10:00:00, with IdleTransactionSeconds returning 60, gives
    // 10:01:00.
    return abandonedAt().addSecs(IdleTransactionSeconds());
}

} // namespace

void NoteFailure(const AppError& error)
{
    if (!ServerErrorText::SaysNotAnswering(error) || ServerErrorText::SaysMaybeRecorded(error.message()))
        return;
    // The server's idle time runs from the last statement it had from us,
    // not from when this workstation stopped waiting for its answer (the
    // client's whole time-out later).
    const QDateTime lastSent = SqlRunner::LastSentAt(KVDataModule->Year().connectionName());
    abandonedAt() = lastSent.isValid() ? lastSent : QDateTime::currentDateTime();
}

bool MayHold(const AppError& error)
{
    return abandonedAt().isValid() && error.serverCode() == ServerErrorText::LockWaitTimeout
           && QDateTime::currentDateTime() < locksFreed();
}

AppError Restated(const AppError& error, const QString& blamed)
{
    QString message = error.message();
    // When the message does not hold `blamed`, it is returned unchanged.
    message.replace(blamed, Told(locksFreed().time()));
    return AppError(message, error.serverCode());
}

QString Told(const QTime& freed)
{
    return QStringLiteral("Le serveur garde encore verrouillée cette fiche pour l'enregistrement que ce poste a "
                          "abandonné il y a un instant, faute de réponse : il le termine lui-même une minute "
                          "après, vers %1. Rien n'a été enregistré ; veuillez réessayer à ce moment-là.")
        .arg(freed.toString(QStringLiteral("HH:mm:ss")));
}

} // namespace OwnAbandonedSave
