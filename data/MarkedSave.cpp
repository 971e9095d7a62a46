#include "data/MarkedSave.h"

#include "data/KVDataModuleU.h"
#include "data/LostReplyOutcome.h"
#include "data/OwnAbandonedSave.h"
#include "data/RecordChangedElsewhere.h"
#include "data/SaveMark.h"
#include "data/UnsettledSaves.h"
#include "data/YearTriggers.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/sql/WriteWall.h"

namespace {

// A record found changed since its form read it may have been changed by
// this workstation's own save of that record whose reply was lost: the
// server, asked now, says whether that save was stored, and then nobody else
// is blamed. Another record's change is another desk's, whatever else this
// workstation left unsettled.
RecordChangedElsewhere restated(const RecordChangedElsewhere& refusal)
{
    const std::optional<QString> mark = UnsettledSaves::MarkOfSaveThatWrote(refusal.record());
    if (!mark)
        return refusal;
    try {
        const bool stored = SaveMark::Find(*mark).has_value();
        UnsettledSaves::Forget(*mark);
        if (stored)
            return RecordChangedElsewhere(OwnLostSaveChangedTheRecord(), refusal.record());
    } catch (const AppError&) {
    }
    return refusal;
}

} // namespace

QString OwnLostSaveChangedTheRecord()
{
    return QStringLiteral("Votre enregistrement précédent, dont la réponse s'était perdue, avait bien été fait : "
                          "la fiche a changé depuis son ouverture, et rien n'a été enregistré cette fois.\r\n"
                          "La fiche montre maintenant ses valeurs enregistrées, vos propres saisies conservées ; "
                          "vérifiez-la puis enregistrez de nouveau si besoin.");
}

std::optional<MarkedSaveOutcome> FindSavedBefore(const QString& mark)
{
    const std::optional<QString> key = SaveMark::Find(mark);
    if (!key)
        return std::nullopt;
    UnsettledSaves::Forget(mark);
    return MarkedSaveOutcome{MarkedSaveOutcome::How::SavedBefore, *key};
}

MarkedSaveOutcome RunMarkedSave(const MarkedSaveRequest& request, const std::function<QString()>& save)
{
    if (const std::optional<MarkedSaveOutcome> before = FindSavedBefore(request.mark))
        return *before;
    return RunMarkedTransaction(request, save);
}

MarkedSaveOutcome RunMarkedTransaction(const MarkedSaveRequest& request, const std::function<QString()>& save)
{
    MarkedSaveOutcome outcome;
    try {
        KVDataModule->StartTransaction();
        UnsettledSaves::StartNoting();
        try {
            outcome.key = save();
            // A save that returned before its door wrote nothing (the wall
            // let none of its writes through): no mark says it stored.
            if (!WriteWall::Shut(KVDataModule->Year().connectionName()))
                SaveMark::Write(request.mark, request.what, outcome.key);
            KVDataModule->CommitTransaction();
        } catch (...) {
            KVDataModule->RollbackTransaction();
            throw;
        }
    } catch (const RecordChangedElsewhere& refusal) {
        throw restated(refusal);
    } catch (const AppError& error) {
        OwnAbandonedSave::NoteFailure(error);
        // A cluster node keeps refusing until the table is read again.
        ReloadYearTriggersAfter(error);
        // Lost before its COMMIT was sent, the server rolled the save back:
        // the failure says so already, and needs no question to the server.
        if (!ServerErrorText::IsConnectionLost(error) || !ServerErrorText::SaysMaybeRecorded(error.message())) {
            if (OwnAbandonedSave::MayHold(error))
                throw OwnAbandonedSave::Restated(error, ServerErrorText::RecordHeld());
            throw;
        }
        std::optional<QString> stored;
        try {
            LostReplyOutcome::RequireRecorded(
                error, {[&] { return (stored = SaveMark::Find(request.mark)).has_value(); }, request.howToCheck});
        } catch (const AppError& told) {
            if (ServerErrorText::SaysMaybeRecorded(told.message()))
                UnsettledSaves::Remember(request.mark, UnsettledSaves::Noted());
            throw;
        }
        outcome.how = MarkedSaveOutcome::How::FoundAfterLostReply;
        outcome.key = *stored;
    }
    UnsettledSaves::Forget(request.mark);
    return outcome;
}
