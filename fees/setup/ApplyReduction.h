#pragma once

#include <QString>
#include <QStringList>

class TCFrais;
class TCMotifReduction;

// Grants a student a reduction of Montant on a fee, for a reason, inside the
// transaction the caller opened on the data module (the caller commits, or
// rolls back on AppError and shows the message; it never sees a half-done
// reduction).
//
// The student's valid instalment rows of the fee are brought back to their
// standard amounts, then the reduction is taken off them from the last
// instalment backwards; what
// the instalments cannot take is dropped. One reduction_frais row per student
// and fee records the latest amount and reason: inserted, updated, or deleted
// when Montant is 0, each with its journal row. Last, his en_regle follows the
// good-standing test both ways: owing nothing, he gets his empty mark rows,
// "1" and a journal row; owing again (a reduction lowered or removed), "0".
//
// Login is the logged-in user, author of the journal rows. A negative amount,
// an unknown student and a call outside a transaction are refused. Failures
// come out behind "Une erreur est survenue :" and a line break.
//
// Returns one note per instalment touched (fee, instalment amount, reduction
// still to take) for the caller to show once the transaction is over: a
// message box left open inside it would keep the student's row locked and
// make the other cashiers' payments for him wait and fail.
// Locks the fee, then the student's row, in the order every save that gives a
// student a fee takes them (the fee first), so that the two cannot wait on each
// other. A caller that checks the student's amounts before applyReduction
// locks with it first.
void lockForReduction(const TCFrais& Frais, const QString& Matricule);

QStringList applyReduction(const TCFrais& Frais, const QString& Matricule, const TCMotifReduction& Motif,
                    double Montant, const QString& Login);
