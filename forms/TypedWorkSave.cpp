/*
 * Runs a form's save under a pending mark. When that try's outcome stays unsettled, the next Run
 * asks the server whether it holds the work before saving again. A found key ends the work as
 * saved and tells the user. Nothing found forgets the mark, rereads and lets the save run again. A
 * failed question keeps the mark and stops.
 */
#include "forms/TypedWorkSave.h"

#include "data/CVFonctions.h"
#include "data/LostReplyOutcome.h"
#include "data/SaveMark.h"
#include "data/UnsettledSaves.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/WaitCursor.h"

#include <utility>

namespace {

const QString CannotTellYet = QStringLiteral(
    "Le serveur de base de données ne peut toujours pas dire si votre enregistrement précédent, dont la "
    "réponse s'était perdue, a été fait : rien n'a été refait.\r\n"
    "Réessayez dans un instant ; vos saisies sont conservées.");

} // namespace

TypedWorkSave::TypedWorkSave(QWidget* form, Finder finder)
    : m_form(form), m_finder(finder ? std::move(finder) : Finder([](const QStringList& marksWritten) {
          return SaveMark::Find(marksWritten.value(0));
      }))
{
}

TypedWorkSave::Work TypedWorkSave::Work::Of(const std::function<bool()>& save,
                                            const std::function<void()>& shownSaved, const QString& recorded,
                                            std::function<void()> reread)
{
    // save's bool is used here, so shownSaved runs only after a stored save; for an earlier try
    // found stored, the key is ignored and shownSaved runs too.
    return {[save, shownSaved] {
                if (save())
                    shownSaved();
            },
            [shownSaved](const QString&) { shownSaved(); }, [recorded](const QString&) { return recorded; },
            std::move(reread)};
}

bool TypedWorkSave::Unsettled() const
{
    return UnsettledSaves::Holds(m_mark.Drawn());
}

void TypedWorkSave::Run(const Work& work)
{
    if (Unsettled() && foundStored(work))
        return;
    const QString mark = m_mark.For();
    {
        // The InUse guard spans only the save, ending before the unsettled check below.
        const PendingSaveMark::InUse inUse(m_mark);
        work.save();
    }
    if (UnsettledSaves::Holds(mark)) {
        // What that try stored, as typed then: the form may be cleared or
        // retyped by the time the server can say.
        m_unsettledRecorded = work.recorded;
        reread(work);
    }
}

bool TypedWorkSave::foundStored(const Work& work)
{
    const QString mark = m_mark.Drawn();
    std::optional<QString> key;
    try {
        const WaitCursor busy;
        key = m_finder(UnsettledSaves::MarksWritten(mark));
    } catch (const AppError& error) {
        PlayFailureSound();
        MessageDialogs::Error(ServerErrorText::FrenchFirst(CannotTellYet, error.message()), m_form);
        // True stops Run: nothing is saved again while the server cannot answer, and the mark
        // stays unsettled.
        return true;
    }
    UnsettledSaves::Forget(mark);
    const auto recordedThen = std::exchange(m_unsettledRecorded, {});
    if (!key) {
        // Nothing of it was kept: the try is made again, on what is stored now.
        reread(work);
        return false;
    }
    m_mark.Saved();
    PlaySuccessSound();
    // Prefers the recorded text captured at the unsettled try, falling back to this click's.
    const auto& told = recordedThen ? recordedThen : work.recorded;
    const QString recorded = told ? told(*key) : QStringLiteral("les données saisies sont enregistrées.");
    MessageDialogs::Information(LostReplyOutcome::RecordedBefore(recorded), m_form);
    if (work.shownSaved)
        work.shownSaved(*key);
    return true;
}

void TypedWorkSave::reread(const Work& work) const
{
    if (!work.reread)
        return;
    try {
        work.reread();
    } catch (const AppError&) {
    }
}
