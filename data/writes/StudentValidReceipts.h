#pragma once

#include "platform/sql/AppError.h"

#include <QString>
#include <QStringList>

// A money record never vanishes with a student: the deletion of one who holds
// a valid receipt is refused, naming his receipts and their total, and the
// school cancels them first (the two-person cancellation, journalled) or
// suspends him. One whose receipts are all cancelled, or who has none, is
// deleted with them.
class StudentHoldsValidReceipts : public AppError {
public:
    explicit StudentHoldsValidReceipts(const QString& message) : AppError(message) {}

    // Inside the deletion's transaction, once the student's row is locked
    // (a payment for him waits for us, so none slips in between): raises the
    // refusal when he holds a valid receipt, read in share mode so that a
    // cancellation at the same moment waits too.
    static void RefuseDeletion(const QString& matricule);
    // The same refusal, for the first of the students who holds a valid
    // receipt, read before the user is asked anything (no lock: the deletion
    // checks again under its own); empty when none holds one.
    static QString RefusalBeforeAsking(const QStringList& matricules);
};
