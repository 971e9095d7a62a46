#include "data/YearTriggers.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/WriteWall.h"

namespace {

void reloadYearTriggers()
{
    if (KVDataModule->InTransaction())
        return;
    const SqlRunner year = KVDataModule->Year();
    const WriteOutsideSave reload(year.connectionName(), OutsideSave::TriggerReload);
    try {
        year.run(QStringLiteral("CALL recharger_declencheurs()"));
    } catch (const AppError&) {
        // The save's next try meets the refusal again, and says it.
    }
}

} // namespace

void ReloadYearTriggersAfter(const AppError& error)
{
    if (ServerErrorText::IsTriggerLoadBroken(error))
        reloadYearTriggers();
}
