#include "forms/FormSave.h"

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

bool runSave(const std::function<void()>& save, const FormSaveFailure& told)
{
    try {
        {
            const WaitCursor busy;
            save();
        }
        return true;
    } catch (const RecordChangedElsewhere&) {
        throw;
    } catch (const AppError& error) {
        if (told.duplicateRefusal && IsDuplicateKey(error)) {
            RefuseInput(*told.duplicateRefusal, told.kind, told.parent);
            return false;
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
