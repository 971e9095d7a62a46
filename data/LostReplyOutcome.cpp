#include "data/LostReplyOutcome.h"

#include "data/KVDataModuleU.h"
#include "data/ServerWaits.h"

#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/SessionRenewal.h"

#include <QRandomGenerator>

namespace LostReplyOutcome {

QString NewMark()
{
    // As a receipt's provisional number: '~' and 16 hexadecimal digits.
    return QStringLiteral("~%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

namespace {

// The lost reply's message, where it said what is now known: nothing recorded.
AppError nothingRecorded(const AppError& lost)
{
    QString message = ServerErrorText::NothingKeptAfterSilence(lost.message());
    if (message != lost.message())
        return AppError(message, lost.serverCode());
    for (const QString& unknown : {ServerErrorText::ConnectionLostWhileCommitting(), ServerErrorText::ReplyLost()})
        message.replace(unknown, ServerErrorText::ConnectionLost());
    if (!message.contains(ServerErrorText::ConnectionLost()))
        message = ServerErrorText::FrenchFirst(ServerErrorText::ConnectionLost(), message);
    return AppError(message, lost.serverCode());
}

// The server cannot say. Neither the lost reply's text nor the failed
// question's goes with it: either may read "nothing was recorded".
AppError cannotTell(const AppError& lost, const QString& howToCheck)
{
    return AppError(QStringLiteral("La connexion au serveur de base de données a été perdue avant sa réponse, et "
                                   "le serveur n'a pas pu dire ensuite ce qu'il en a gardé : l'opération a "
                                   "peut-être été enregistrée.\r\n")
                        + howToCheck,
                    lost.serverCode());
}

// The session that lost the reply may still run the work on the server
// (waiting for a lock, or for a server slow to answer): its mark, missing
// now, could be committed a moment later. It is ended first, and waited for
// within the cashier's wait, so that what the mark says is final.
bool lostWorkEnded()
{
    return !KVDataModule || EndLostSessions(KVDataModule->Year().connectionName(), CashiersWait());
}

} // namespace

void RequireRecorded(const AppError& lost, const Check& check)
{
    if (check.commitNotSent && check.commitNotSent())
        throw nothingRecorded(lost);
    bool recorded = false;
    try {
        if (!lostWorkEnded())
            throw cannotTell(lost, check.howToCheck);
        recorded = check.isRecorded();
    } catch (const AppError&) {
        throw cannotTell(lost, check.howToCheck);
    }
    if (!recorded)
        throw nothingRecorded(lost);
}

QString RecordedDespiteLostReply(const QString& recorded)
{
    return QStringLiteral("La connexion au serveur de base de données a été perdue pendant l'enregistrement, "
                          "mais le serveur l'a vérifié : ")
           + recorded;
}

QString RecordedBefore(const QString& recorded)
{
    return QStringLiteral("Cet enregistrement avait déjà été fait, sa réponse s'étant perdue : ") + recorded
           + QStringLiteral("\r\nIl n'a pas été refait.");
}

} // namespace LostReplyOutcome
