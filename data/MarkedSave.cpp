#include "data/MarkedSave.h"

#include "data/KVDataModuleU.h"
#include "data/LostReplyOutcome.h"
#include "data/RecordChangedElsewhere.h"
#include "data/SaveMark.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

namespace {

// The mark of this workstation's latest save whose outcome the server could
// not tell, until the server is asked about it.
QString& unsettledMark()
{
    static QString mark;
    return mark;
}

// A record found changed since its form read it may have been changed by
// this workstation's own save whose reply was lost: the server, asked now,
// says whether that save was stored, and then nobody else is blamed.
RecordChangedElsewhere restated(const RecordChangedElsewhere& refusal)
{
    const QString mark = unsettledMark();
    if (mark.isEmpty())
        return refusal;
    try {
        const bool stored = SaveMark::Find(mark).has_value();
        unsettledMark().clear();
        if (stored)
            return RecordChangedElsewhere(OwnLostSaveChangedTheRecord());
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
        try {
            outcome.key = save();
            SaveMark::Write(request.mark, request.what, outcome.key);
            KVDataModule->CommitTransaction();
        } catch (...) {
            KVDataModule->RollbackTransaction();
            throw;
        }
    } catch (const RecordChangedElsewhere& refusal) {
        throw restated(refusal);
    } catch (const AppError& error) {
        // Lost before its COMMIT was sent, the server rolled the save back:
        // the failure says so already, and needs no question to the server.
        if (!ServerErrorText::IsConnectionLost(error) || !ServerErrorText::SaysMaybeRecorded(error.message()))
            throw;
        std::optional<QString> stored;
        try {
            LostReplyOutcome::RequireRecorded(
                error, {[&] { return (stored = SaveMark::Find(request.mark)).has_value(); }, request.howToCheck});
        } catch (const AppError& told) {
            if (ServerErrorText::SaysMaybeRecorded(told.message()))
                unsettledMark() = request.mark;
            throw;
        }
        outcome.how = MarkedSaveOutcome::How::FoundAfterLostReply;
        outcome.key = *stored;
    }
    return outcome;
}
