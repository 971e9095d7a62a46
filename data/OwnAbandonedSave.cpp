#include "data/OwnAbandonedSave.h"

#include "data/IdleTransactionLimit.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

#include <QDateTime>

namespace OwnAbandonedSave {

namespace {

QDateTime& abandonedAt()
{
    static QDateTime when;
    return when;
}

QDateTime locksFreed()
{
    return abandonedAt().addSecs(IdleTransactionSeconds);
}

} // namespace

void NoteFailure(const AppError& error)
{
    // The server got the save's last statement one reply time-out ago: its
    // idle limit counts from there, not from now.
    if (ServerErrorText::SaysNotAnswering(error) && !ServerErrorText::SaysMaybeRecorded(error.message()))
        abandonedAt() = QDateTime::currentDateTime().addSecs(-TKVDataModule::ReplySeconds);
}

bool MayHold(const AppError& error)
{
    constexpr int lockWaitTimeout = 1205;
    return abandonedAt().isValid() && error.serverCode() == lockWaitTimeout
           && QDateTime::currentDateTime() < locksFreed();
}

AppError Restated(const AppError& error, const QString& blamed)
{
    QString message = error.message();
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
