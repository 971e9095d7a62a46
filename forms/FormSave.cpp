/*
 * Runs a form's save and, on failure, tells it in one of four ways chosen by the exception's type:
 * a record changed elsewhere, a rule's refusal, a duplicate key in the form's own words, or any
 * other error after the form's prefix. Each path rolls back the open transaction, and plays the
 * failure sound when asked, before anything is shown. The FormSaveFailure is built only after the
 * failure, so a form can make it depend on how far the save went or on the error.
 */
#include "forms/FormSave.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/RecordChangedElsewhere.h"
#include "data/RuleRefusal.h"
#include "data/writes/DuplicateKey.h"
#include "forms/EditedFields.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/WaitCursor.h"

#include <QWidget>

DuplicateKeyRefusal::DuplicateKeyRefusal(const QString& words, std::optional<MessageKind> kind, QWidget* focus)
    : DuplicateKeyRefusal([words] { return words; }, kind, focus)
{
}

DuplicateKeyRefusal::DuplicateKeyRefusal(std::function<QString()> words, std::optional<MessageKind> kind,
                                         QWidget* focus)
    : words(std::move(words)), kind(kind), focus(focus)
{
}

namespace {

// Nothing of the save stays open, and the user hears it failed before he reads why.
void endFailedSave(const FormSaveFailure& told)
{
    KVDataModule->RollbackTransaction();
    if (told.failureSound)
        PlayFailureSound();
}

void tellChangedElsewhere(const FormSaveFailure& told, const RecordChangedElsewhere& changed)
{
    endFailedSave(told);
    // Shown behind the message, so that the user reads it over what is stored now.
    if (told.refill)
        RunGuarded(told.parent, [&] {
            if (told.fields)
                told.fields->RefillKeepingTyped(told.refill);
            else
                told.refill();
        });
    MessageDialogs::Warning(changed.message(), told.parent);
}

// A rule said no: nothing failed, so no failure's heading, and the user's
// work stays on the form for him to change.
void tellRefusal(const FormSaveFailure& told, const RuleRefusal& refusal)
{
    endFailedSave(told);
    MessageDialogs::Warning(refusal.message(), told.parent);
}

void tellFailure(const FormSaveFailure& told, const AppError& error)
{
    if (told.duplicateRefusal && IsDuplicateKey(error)) {
        endFailedSave(told);
        // The words are asked for only after the rollback, so words that look up the other
        // workstation's row can see it.
        const QString words = told.duplicateRefusal.words();
        MessageDialogs::Show(told.duplicateRefusal.kind.value_or(told.kind), words, MessageButtons::Ok, told.parent);
        if (told.duplicateRefusal.focus)
            told.duplicateRefusal.focus->setFocus();
        return;
    }
    endFailedSave(told);
    MessageDialogs::Show(told.kind, told.errorPrefix + error.message(), MessageButtons::Ok, told.parent);
}

// Tells the failure the save raised, then runs what the form shows after it.
void tell(const std::function<FormSaveFailure(const AppError&)>& failure, const AppError& error,
          const std::function<void(const FormSaveFailure&)>& how)
{
    const FormSaveFailure told = failure(error);
    how(told);
    if (told.afterFailure)
        RunGuarded(told.parent, told.afterFailure);
}

} // namespace

bool SaveFromForm(const std::function<void()>& save, const std::function<FormSaveFailure(const AppError&)>& told)
{
    try {
        {
            // The cursor is scoped to the save alone: it ends before the return, and unwinding
            // ends it before any catch clause shows a message.
            const WaitCursor busy;
            save();
        }
        return true;
    } catch (const RecordChangedElsewhere& changed) {
        tell(told, changed, [&](const FormSaveFailure& how) { tellChangedElsewhere(how, changed); });
    } catch (const RuleRefusal& refusal) {
        tell(told, refusal, [&](const FormSaveFailure& how) { tellRefusal(how, refusal); });
    } catch (const AppError& error) {
        tell(told, error, [&](const FormSaveFailure& how) { tellFailure(how, error); });
    } catch (const std::exception& error) {
        // Errors that are not the application's own are wrapped in an AppError, so they are told
        // like any other failure.
        const AppError outside(QString::fromLocal8Bit(error.what()));
        tell(told, outside, [&](const FormSaveFailure& how) { tellFailure(how, outside); });
    }
    return false;
}

bool SaveFromForm(const std::function<void()>& save, const std::function<FormSaveFailure()>& told)
{
    return SaveFromForm(save, [&](const AppError&) { return told(); });
}

bool SaveFromForm(const std::function<void()>& save, const FormSaveFailure& told)
{
    return SaveFromForm(save, [&](const AppError&) { return told; });
}
