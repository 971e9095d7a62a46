#pragma once

#include "data/MarkedSave.h"

#include <QString>

class GuardedWrite;

// Cancels a receipt inside the save of the cancellation (its SaveCall, whose
// door it enters by the student's lock; the call commits, or rolls back on
// AppError and the message is shown): the receipt becomes 'A' and keeps its lines, allocation rows and
// number; the student's montant_verse drops by its amount and his en_regle
// follows the good-standing test; one journal row records it.
//
// Only the student's latest valid receipt (by date, time, then number) can be
// cancelled. The student's row is locked first, then the receipt is changed
// only while still 'V', and the cancellation goes on only when exactly that
// one row changed: two cashiers cancelling the same receipt cancel it once.
// The receipt keeps the cancellation's mark (recu.marque_annulation; NULL
// for none), by which a workstation whose reply was lost finds it again.
void CancelPayment(GuardedWrite& door, const QString& numeroRecu, const QString& login,
                   const QString& marque = QString());

// CancelPayment under a new mark, in a transaction of its own on the data
// module, tried again whole when it meets another cashier's work (as a
// payment is). When the connection is lost, the cancellation is looked for
// by its mark on a new session: the outcome says whether the server holds it
// although the reply was lost (FoundAfterLostReply) and how many tries met
// another cashier's work; raises AppError when it failed (nothing kept: a
// lost one says so), or when the server cannot say, telling the cashier to
// check first.
MarkedSaveOutcome CancelPaymentInTransaction(const QString& numeroRecu, const QString& login);

// Why the receipt cannot be cancelled now ("Aucun versement sélectionné." when
// it does not exist, "Ce versement a déjà été annulé.", or the refusal of an
// older receipt), or an empty text when it can. The list asks before its
// confirmation; CancelPayment asks again under the student's lock.
QString CancellationRefusal(const QString& numeroRecu);
