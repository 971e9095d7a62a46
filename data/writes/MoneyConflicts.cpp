#include "data/writes/MoneyConflicts.h"

#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

namespace {


// A deadlock (or, on a cluster, another node's write: every payment moves the
// one counter row, and the first node to commit wins) is settled at once and
// its loser may meet the next cashier at once: it gets many short tries,
// bounded by the cashier's wait rather than by their number, where a
// lock-wait time-out, which already waited the server's whole time-out, gets
// a few. On a cluster whose nodes all take payments, a node that applies the
// others' writes late loses several times in a row while they go on paying:
// twenty tries, a few seconds of pauses, may run out there long before the
// cashier's wait does.
constexpr int retriesAfterDeadlock = 60;
constexpr int retriesAfterLockWait = 5;

const QString numberTakenText = QStringLiteral("Le numéro de reçu %1 vient d'être donné par un autre poste.");
const QString numberTakenMark = numberTakenText.section(QLatin1Char('%'), 0, 0);

} // namespace

namespace MoneyConflicts {

const QString OtherWorkstation =
    QStringLiteral("Un autre poste de travail enregistre en ce moment un versement pour cet élève, ou numérote "
                   "un reçu : rien n'a été enregistré. Veuillez réessayer dans un instant.");

QString ReceiptNumberTaken(const QString& numero)
{
    return numberTakenText.arg(numero);
}

bool IsReceiptNumberTaken(const AppError& error)
{
    return error.serverCode() == ServerErrorText::DuplicateEntry && error.message().contains(numberTakenMark);
}

int RetriesAllowed(const AppError& error)
{
    // A cluster node's trigger load broken off by another node's write is
    // tried again once its tables, or the session's routines, are read again.
    const std::optional<int> code = error.serverCode();
    if (code == ServerErrorText::Deadlock || IsReceiptNumberTaken(error) || ServerErrorText::IsTriggerLoadBroken(error)
        || ServerErrorText::IsSessionRoutineLost(error))
        return retriesAfterDeadlock;
    if (code == ServerErrorText::LockWaitTimeout)
        return retriesAfterLockWait;
    return 0;
}

} // namespace MoneyConflicts
