#include "fees/payments/engine/LostReplyOutcome.h"

#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

#include <QRandomGenerator>

namespace LostReplyOutcome {

QHash<QString, QString> ReceiptsMarked(const QStringList& marks)
{
    QHash<QString, QString> numbers;
    if (marks.isEmpty())
        return numbers;
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT marque, numero FROM recu WHERE marque IN (%1) LOCK IN SHARE MODE")
            .arg(Placeholders(int(marks.size()))),
        QVariantList(marks.begin(), marks.end()));
    for (int row = 0; row < rows.size(); ++row)
        numbers.insert(rows.text(row, QStringLiteral("marque")), rows.text(row, QStringLiteral("numero")));
    return numbers;
}

bool CancellationMarked(const QString& numeroRecu, const QString& mark)
{
    const SqlResult row = KVDataModule->Year().run(
        QStringLiteral("SELECT marque_annulation FROM recu WHERE numero = ? LOCK IN SHARE MODE"), {numeroRecu});
    return !row.isEmpty() && row.text(QStringLiteral("marque_annulation")) == mark;
}

QString NewMark()
{
    // As a receipt's provisional number: '~' and 16 hexadecimal digits.
    return QStringLiteral("~%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

namespace {

// The lost reply's message, where it said what is now known: nothing recorded.
AppError nothingRecorded(const AppError& lost)
{
    QString message = lost.message();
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
                                   "le serveur n'a pas pu dire ensuite si l'opération a été enregistrée. ")
                        + howToCheck,
                    lost.serverCode());
}

} // namespace

void RequireRecorded(const AppError& lost, const Check& check)
{
    // A server that kept silent past the time-out would be waited for again.
    if (ServerErrorText::SaysNotAnswering(lost))
        throw cannotTell(lost, check.howToCheck);
    bool recorded = false;
    try {
        recorded = check.isRecorded();
    } catch (const AppError&) {
        throw cannotTell(lost, check.howToCheck);
    }
    if (!recorded)
        throw nothingRecorded(lost);
}

} // namespace LostReplyOutcome
