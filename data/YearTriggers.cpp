#include "data/YearTriggers.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/SessionRenewal.h"
#include "platform/sql/WriteWall.h"

namespace {

void reloadYearTriggers()
{
    const SqlRunner year = KVDataModule->Year();
    const WriteOutsideSave reload(year.connectionName(), OutsideSave::TriggerReload);
    try {
        year.run(QStringLiteral("CALL recharger_declencheurs()"));
    } catch (const AppError&) {
        // The save's next try meets the refusal again, and says it.
    }
}

// Closing the node's cached tables would not help: the broken copy is the
// session's own, and it lasts as long as the session.
void renewYearSession()
{
    try {
        RenewSession(KVDataModule->Year().connectionName());
    } catch (const AppError&) {
        // The next statement opens the connection again, or says why not.
    }
}

} // namespace

void ReloadYearTriggersAfter(const AppError& error)
{
    if (KVDataModule->InTransaction())
        return;
    if (ServerErrorText::IsTriggerLoadBroken(error))
        reloadYearTriggers();
    else if (ServerErrorText::IsSessionRoutineLost(error))
        renewYearSession();
}
