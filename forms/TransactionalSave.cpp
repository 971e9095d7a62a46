#include "forms/TransactionalSave.h"
#include "data/CVFonctions.h"
#include "data/DataTransaction.h"
#include "data/RecordChangedElsewhere.h"
#include "data/writes/DuplicateKey.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/WaitCursor.h"

#include <optional>

namespace {

bool saveInTransaction(const std::function<void()>& save, const QString& errorPrefix,
                       const std::optional<QString>& duplicateRefusal, QWidget* parent, MessageKind kind)
{
    const auto fail = [&](const QString& message) {
        PlayFailureSound();
        MessageDialogs::Show(kind, errorPrefix + message, MessageButtons::Ok, parent);
        return false;
    };
    // The transaction is rolled back on any error, ours or not, so that no lock
    // outlives the save; a transaction already open is not ours to roll back.
    try {
        // The hourglass while the server works (or waits for another
        // workstation); the arrow is back before any message.
        const WaitCursor busy;
        RunInTransaction(save);
        return true;
    } catch (const RecordChangedElsewhere&) {
        throw;
    } catch (const AppError& error) {
        if (duplicateRefusal && IsDuplicateKey(error)) {
            RefuseInput(*duplicateRefusal, kind, parent);
            return false;
        }
        return fail(error.message());
    } catch (const std::exception& error) {
        return fail(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace

bool SaveInTransaction(const std::function<void()>& save, const QString& errorPrefix,
                       QWidget* parent, MessageKind kind)
{
    return saveInTransaction(save, errorPrefix, std::nullopt, parent, kind);
}

bool SaveInTransactionUnlessDuplicate(const std::function<void()>& save, const QString& errorPrefix,
                                      const QString& refusal, QWidget* parent, MessageKind kind)
{
    return saveInTransaction(save, errorPrefix, refusal, parent, kind);
}
