#pragma once

#include "data/LostReplyOutcome.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The marks of payment work looked for after a lost reply (see
// LostReplyOutcome): a payment's on its receipts (recu.marque), a
// cancellation's on the receipt it cancelled (recu.marque_annulation).
namespace LostReplyOutcome {

// The receipt numbers written under these marks, by mark.
QHash<QString, QString> ReceiptsMarked(const QStringList& marks);
// Whether the receipt was cancelled by the cancellation of this mark.
bool CancellationMarked(const QString& numeroRecu, const QString& mark);

} // namespace LostReplyOutcome
