#pragma once

#include "data/entities/UniteCRecuFrais.h"
#include "data/entities/UniteCVersement.h"
#include "data/writes/MoneyConflicts.h"
#include "fees/accounts/MoneyCents.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class AppError;
class TCBanque;

// Numbering and writing of receipts (recu), their per-fee lines (recu_frais)
// and their allocation rows (versement), in the year chosen at login.
//
// The writers run inside the transaction the caller opened on the data module
// and never commit, roll back or show anything; a failure comes back as
// AppError behind the routine's prefix.

// When the login recorded its latest receipt (any state), to the minute; the
// server's time 120 hours ago when it recorded none.
QDateTime getDateTimeLastSavedPayment(const QString& Login);

// A receipt to number and write, with where its money went.
struct ReceiptToWrite {
    QString matricule;
    QString login;
    QString annee;
    double netAPayer = 0;
    double reduction = 0;
    double dejaVerse = 0;
    double montant = 0;
    // The receipt's balance is what remains of its own fees (net, less
    // reduction, paid before and now), so that its figures add up; what the
    // student still owes on the fees its cashier may not collect is a line of
    // its own.
    double soldeAutresFrais = 0;
    QVariant idBanque;         // null: no bank
    QString referenceBanque;   // with a bank, empty means the receipt's own number
};

// A receipt written before it is numbered, so that the numbering lock is
// held for the number alone: the receipt, its fee lines, its allocation rows
// and its journal row are written first under a provisional number (unique,
// never committed: it sorts after every real number), and the numbering then
// gives them the real one.
QString ProvisionalReceiptNumber();

// Inserts the receipt under its provisional number, with its bank (a bank
// without a reference gets the receipt's own number) and no date yet, and its
// fee lines and payment rows, inside the transaction or not at all: one call
// of the year database's ecrire_recu. The provisional number stays with the
// receipt as its mark (recu.marque): the payment's own, by which the
// workstation finds it again when the reply of its commit is lost.
void WriteUnnumberedReceipt(const ReceiptToWrite& recu, const QString& provisional,
                            const QList<TCRecu_Frais>& lignes = {}, const QList<TCVersement>& versements = {});

// What was written under a provisional number besides the receipt.
struct UnnumberedRows {
    int lines = 0;            // recu_frais rows
    int allocations = 0;      // versement rows
    QVariant journalRow;      // the journal row's number; invalid for none
};

// What a payment records with its receipt besides the receipt's own rows:
// the student's standing and the change of his paid total, and the journal
// row, whose text holds the provisional number (the numbering puts the
// receipt's own in its place). An empty login writes no journal row.
struct ReceiptCompletion {
    QString matricule;
    bool enRegle = false;
    Cents montantVerseChange = 0;
    QString login;
    QString libelle;
    QString operation;
    QString domaine;
};

// A whole receipt, its completion, its numbering and the commit in one call
// of the year database's enregistrer_paiement: the receipt's rows written
// first under the provisional number, then the next number, NNNNN/YY (YY the
// 8th and 9th characters of the year code: 2011/2012 gives 00042/12),
// following both the year's counter, which remembers the numbers of receipts
// deleted since, and the highest number held, cancelled receipts included,
// given to the receipt and its rows, dated by one reading of the server clock.
// The server releases the numbering lock as it commits, before its reply
// comes back, and the data module's transaction is then over. Needs an open
// transaction. Returns the number.
QString WriteAndCompleteReceipt(const ReceiptToWrite& recu, const QString& provisional,
                                const QList<TCRecu_Frais>& lignes, const QList<TCVersement>& versements,
                                const ReceiptCompletion& completion);

// A receipt written with its lines, its payment rows, the student's standing
// and its journal row under its provisional number, still to be numbered.
struct UnnumberedReceipt {
    QString provisional;
    UnnumberedRows rows;
};

// WriteUnnumberedReceipt, then the completion's standing and journal row,
// inside the caller's transaction; the numbering is left to
// NumberAndCommitReceipts. Returns what was written besides the receipt.
UnnumberedRows WriteUnnumberedPayment(const ReceiptToWrite& recu, const QString& provisional,
                                      const QList<TCRecu_Frais>& lignes, const QList<TCVersement>& versements,
                                      const ReceiptCompletion& completion);

// Numbers receipts written in the data module's transaction, in their order
// and with numbers that follow each other, dates them by one reading of the
// server clock and commits, in one call of the year database's
// valider_recus: the numbering lock is taken there and released by the
// commit on the server, before the reply travels back; the data module's
// transaction is then over. Returns their numbers, in the same order.
QStringList NumberAndCommitReceipts(const QString& annee, const QList<UnnumberedReceipt>& receipts);

// A receipt number given meanwhile is reported in MoneyConflicts' words.
using MoneyConflicts::IsReceiptNumberTaken;

// Records where the receipt's money was deposited. A blank reference or
// receipt number, or no bank, is refused and writes nothing.
void UpdateReferenceBanqueRecu(const QString& NumeroRecu, const QString& NumeroQuitancier,
                               const TCBanque* Banque);
