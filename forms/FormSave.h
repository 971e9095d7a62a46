#pragma once

#include "platform/ui/MessageDialogs.h"

#include <QString>

#include <functional>
#include <optional>

class AppError;
class EditedFields;
class QWidget;

// A form's own words for a row another workstation stored first, or at the
// same instant, under a key the form keeps unique (a login, a fee's label, a
// fee on a level): told alone, as the form's check before the save would
// have told it, not after the failure's prefix.
struct DuplicateKeyRefusal {
    DuplicateKeyRefusal() = default;
    DuplicateKeyRefusal(const QString& words, std::optional<MessageKind> kind = {}, QWidget* focus = nullptr);
    // Words that depend on which key refused (a code or a label): asked
    // after the rollback, when the form's check sees the other desk's row.
    DuplicateKeyRefusal(std::function<QString()> words, std::optional<MessageKind> kind = {},
                        QWidget* focus = nullptr);

    explicit operator bool() const { return bool(words); }

    std::function<QString()> words;
    std::optional<MessageKind> kind; // the failure's own when none is given
    QWidget* focus = nullptr;        // the field that takes the focus once told
};

// How a form tells the failure of its save or of a deletion.
struct FormSaveFailure {
    // Before the cause ("Une erreur est survenue. Opération annulée.\r\n").
    QString errorPrefix;
    QWidget* parent = nullptr;
    MessageKind kind = MessageKind::Error;
    // For a save that a unique key guards.
    DuplicateKeyRefusal duplicateRefusal = {};
    // A record changed at another workstation since the form read it is told
    // by its own message alone, a warning, whatever the form. A form that
    // shows the record gives `refill`, which shows it as stored now; with
    // `fields`, each field the user changed keeps his typing over it. A save
    // a rule refused (RuleRefusal) is told the same way, a warning alone,
    // the form left as the user made it.
    EditedFields* fields = nullptr;
    std::function<void()> refill = {};
    // After any failure told here (not after a refusal the save made and
    // told itself): what the form shows then, such as a list read again
    // before the user deletes again, or a form closed on a record deleted
    // meanwhile. Its own failure is told.
    std::function<void()> afterFailure = {};
    // Whether the failure sound plays with the message.
    bool failureSound = true;
};

// Runs a form's save or deletion (whose plain class makes its one SaveCall,
// rolled back whole on any failure) and tells its failure in one place: the
// failure sound, then the French message (prefix and cause, or the refusals
// above). The hourglass shows while the server works, and the arrow is back
// before any message. Returns whether the save was stored.
bool SaveFromForm(const std::function<void()>& save, const FormSaveFailure& told);
// The same where how a failure is told depends on how far the save went (a
// withdrawal that had begun cancelling rows rather than deleting them):
// `told` is asked once the save has failed.
bool SaveFromForm(const std::function<void()>& save, const std::function<FormSaveFailure()>& told);
// The same where how a failure is told depends on the failure itself (a
// refusal the save raises on purpose, told alone, beside any other failure):
// `told` is given it once the save has failed.
bool SaveFromForm(const std::function<void()>& save, const std::function<FormSaveFailure(const AppError&)>& told);
