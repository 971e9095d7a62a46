#include "forms/FormSave.h"

#include "data/KVDataModuleU.h"
#include "data/RecordChangedElsewhere.h"
#include "data/writes/DuplicateKey.h"
#include "forms/EditedFields.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/WaitCursor.h"

namespace {

// Told as every failed save of a form is told (ShowSaveFailure).
bool fail(const FormSaveFailure& told, const AppError& error)
{
    ShowSaveFailure(told.errorPrefix, error, told.kind, told.parent);
    return false;
}

// The form's own words for another workstation's row under the same key, when
// it has some.
std::optional<QString> duplicateRefusal(const FormSaveFailure& told)
{
    if (told.duplicateRefusal)
        return told.duplicateRefusal;
    if (told.duplicateRefusalNow)
        return told.duplicateRefusalNow();
    return std::nullopt;
}

bool runSave(const std::function<void()>& save, const FormSaveFailure& told)
{
    try {
        {
            const WaitCursor busy;
            save();
        }
        return true;
    } catch (const RecordChangedElsewhere& changed) {
        if (told.fields || !told.tellChangedElsewhere)
            throw;
        KVDataModule->RollbackTransaction();
        RefuseInput(changed.message(), MessageKind::Warning, told.parent);
        return false;
    } catch (const AppError& error) {
        if (IsDuplicateKey(error)) {
            if (const std::optional<QString> refusal = duplicateRefusal(told)) {
                RefuseInput(*refusal, told.duplicateKind.value_or(told.kind), told.parent);
                return false;
            }
        }
        return fail(told, error);
    } catch (const std::exception& error) {
        return fail(told, AppError(QString::fromLocal8Bit(error.what())));
    }
}

} // namespace

bool SaveFromForm(const std::function<void()>& save, const FormSaveFailure& told)
{
    if (!told.fields)
        return runSave(save, told);
    bool saved = false;
    told.fields->SaveUnlessChangedElsewhere([&] { saved = runSave(save, told); }, told.refill, told.parent);
    return saved;
}
