#pragma once

#include "platform/ui/MessageDialogs.h"

#include <QString>

#include <functional>
#include <optional>

class EditedFields;
class QWidget;

// How a form tells the failure of its save.
struct FormSaveFailure {
    // Before the cause ("Une erreur est survenue. Opération annulée.\r\n").
    QString errorPrefix;
    QWidget* parent = nullptr;
    MessageKind kind = MessageKind::Error;
    // For a save that a unique key guards (a new login): when another
    // workstation stored the same row first, or at the same instant, the
    // key's refusal shows the form's own words alone, as its check before
    // the save would have said it, not after errorPrefix.
    std::optional<QString> duplicateRefusal = {};
    // For a form that shows a stored record: when another workstation changed
    // it since the form read it, the fields show it as stored now, keeping
    // the user's typing (EditedFields), and he is told. Without them, that
    // refusal goes on to the caller, unless tellChangedElsewhere.
    EditedFields* fields = nullptr;
    std::function<void()> refill = {};
    // The duplicate's refusal where it depends on which key refused (a code
    // or a label): read after the rollback, when the form's check sees the
    // other workstation's row. Used when duplicateRefusal is not given.
    std::function<QString()> duplicateRefusalNow = {};
    // How the duplicate's refusal shows, where it differs from `kind`.
    std::optional<MessageKind> duplicateKind = {};
    // For a form without fields to refill (a deletion, a change asked from a
    // list): another workstation's change since the form read the record is
    // told here, its cause alone, a warning; nothing was stored.
    bool tellChangedElsewhere = false;
};

// Runs a form's save (whose plain class makes its one SaveCall, rolled back
// whole on any failure) and tells its failure in one place: the failure
// sound, then the French message (prefix and cause, or the refusals above).
// The hourglass shows while the server works, and the arrow is back before
// any message. Returns whether the save was stored.
bool SaveFromForm(const std::function<void()>& save, const FormSaveFailure& told);
