#pragma once

#include "data/writes/WriteCatalogue.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/payments/engine/FeesAsShown.h"
#include "fees/payments/engine/ReceiptMarks.h"
#include "fees/payments/engine/PaymentRecords.h"
#include "fees/payments/engine/ReceiptEnd.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class GuardedWrite;
class TCBanque;

// What a cashier records: one student, an amount, the fees it is for.
struct PaymentRequest {
    QString annee;          // the school year chosen at login (the receipt number's two digits)
    QString matricule;
    QString login;          // the logged-in user: the receipt's cashier and the journal's author
    QString listeIdFrais;   // the fees the user may collect from him, "3, 5, 8"
    double montant = 0;
    // Where the money went. With a reference, that bank (required) and that
    // reference; without, the cash desk (bank 1) and the receipt's own number,
    // or no bank when bank 1 does not exist.
    const TCBanque* banque = nullptr;
    QString referenceBanque;
    // The payment form's guard: nothing is recorded when the same login
    // recorded a receipt less than 10 seconds ago by the server clock.
    bool refuserSiRecuRecent = false;
    // What the form showed as already paid on the listed fees: a payment it
    // refuses because another workstation paid for him since is told apart.
    std::optional<Cents> dejaVerseLu;
    // What the journal row shows of the student, his class and the amount;
    // empty texts are taken from his record and the amount.
    QString journalNomPrenom;
    QString journalClasse;
    QString journalMontant;
    // The payment's mark (its receipt's recu.marque) when the caller keeps
    // it for every try of the same work (see GroupReceiptMark); drawn anew
    // for each try when empty.
    QString marque;
    // What the form showed of his fees among those listed (FeesAsShown::Read
    // when it read his figures): read again under his lock, it must agree.
    FeesAsShown feesShown;
    // The catalogue entry whose door the payment enters: a group's members
    // are paid through the group's.
    Write entree = Write::Payment;
};

// What was recorded.
struct PaymentReceipt {
    enum class Outcome {
        Recorded,          // receipt, lines, allocation rows, standing and journal written
        NothingOpen,       // no open fee among those listed: nothing written
        SavedTooRecently,  // the 10-second guard stopped it: nothing written
        PaidMeanwhile,     // another workstation paid for him since dejaVerseLu was read, and
                           // the amount no longer fits what remains: nothing written
        FeesChanged,       // his fees are no longer as feesShown: nothing written, refusal says so
    };
    Outcome outcome = Outcome::NothingOpen;
    QString numero;            // empty unless recorded, and until numbered with ReceiptEnd::NumberedAtCommit
    // With ReceiptEnd::NumberedAtCommit, what was written under the
    // provisional number (marque) for NumberAndCommitReceipts to number.
    UnnumberedRows unnumbered;
    QString motifsReduction;   // the reasons of the fees visited, for the printed receipt
    // The student's totals on the listed fees, read under his lock before the payment.
    double netAPayer = 0;
    double reduction = 0;
    double dejaVerse = 0;
    double nonAlloue = 0;      // the part beyond his open instalments
    bool enRegle = false;      // his standing after the payment
    int retries = 0;           // tries that met a conflict before this one (RecordPaymentInTransaction)
    // The payment's own mark (its receipt's recu.marque), drawn before anything is written.
    QString marque;
    // The reply of the commit was lost, and the receipt was found on the
    // server afterwards by its mark (RecordPaymentInTransaction).
    bool foundAfterLostReply = false;
    // Why nothing was written, for FeesChanged.
    QString refusal;
};

// What the cashier reads when the server holds the payment whose reply was
// lost, with its receipts' numbers.
QString RecordedDespiteLostReply(const QStringList& numeros);
// "le versement a bien été enregistré sous le reçu N° ..." alone.
QString PaymentRecordedUnder(const QStringList& numeros);

// Records one payment inside the save whose call (SaveCall) gave `door`
// (the call commits, or rolls back on AppError, and the message is shown).
// Locks the student's row first, by the statement that enters that door
// (GuardedWrite: the cashier's account still active and
// holding the payment right and every open fee listed as stored now), refuses
// a student suspended since his form listed him (AppError), writes nothing
// (FeesChanged) when his fees among those listed are no longer as his form
// showed them (feesShown, read by that same statement), holds the fee links
// and the bank the receipt names, and reads, under his lock
// alone, his totals and checks the amount against what he owes at that moment (not
// above what remains, not zero), spreads it over his open fees and
// instalments, sets his standing (creating his empty mark rows when he now
// owes nothing), writes the receipt with its bank, its lines, its allocation
// rows and the journal row under a provisional number; then takes the
// numbering lock and gives them all the receipt's number and date in one
// call, so that the numbering lock is held for the server's work and the
// commit. Every write is made inside the transaction or not at all. With
// ReceiptEnd::Commit, the last call commits too (see WriteAndCompleteReceipt):
// the transaction is then over when it returns. With ReceiptEnd::NumberedAtCommit
// nothing is numbered: the receipt stays under its provisional number
// (unnumbered) for the caller to number with others as it commits.
PaymentReceipt RecordPayment(GuardedWrite& door, const PaymentRequest& request, ReceiptEnd end);

// RecordPayment in a transaction of its own on the data module, committed
// when a receipt was recorded and rolled back otherwise. A try that meets
// another cashier's work, at any statement or at the commit, is rolled back
// whole, its receipt number with it, and tried again after a short growing
// pause: a deadlock (which is also how another node of a cluster refuses it)
// or a receipt number given meanwhile on another node up to 60 times (pauses
// of at most a fifth of a second), a lock-wait time-out up to 5 times, and no
// try is begun that could not end within one and a half times the server's
// lock wait from the first (15 seconds by default). The receipt says how many
// tries were given up. Any other failure, or the last conflict, comes out as
// AppError with nothing kept and no transaction open; a last lock wait or
// deadlock says that another workstation is saving for the student or
// numbering a receipt. A try whose connection is lost is not tried again: the
// receipt is looked for by its mark on a new session, and comes back
// recorded under its number when the server holds it (foundAfterLostReply);
// otherwise the error says that nothing was recorded, or, when the server
// cannot say, that the cashier must check before paying again.
PaymentReceipt RecordPaymentInTransaction(const PaymentRequest& request);

// Whether the login recorded a receipt less than 10 whole seconds ago (in
// either direction) by the server clock. Receipts keep whole minutes, so the
// time runs from the start of that receipt's minute.
bool IsSavedWithinTenSeconds(const QString& login);
