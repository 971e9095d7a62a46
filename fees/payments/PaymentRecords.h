#pragma once

#include "data/UniteCRecuFrais.h"
#include "data/UniteCVersement.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class TCBanque;

// Numbering and writing of receipts (recu), their per-fee lines (recu_frais)
// and their allocation rows (versement), in the year chosen at login.
//
// The writers run inside the transaction the caller opened on the data module
// and never commit, roll back or show anything; a failure comes back as
// AppError behind the routine's prefix.

// The next receipt number of the year database: NNNNN/YY, YY being the 8th and
// 9th characters of the year code (2011/2012 gives 00042/12). The five digits
// follow the highest number ever given, cancelled receipts included. Inside a
// transaction it holds the numbering lock (the compteur_recu row) until the
// commit, so that a second cashier waits for this payment instead of deriving
// the same number.
QString NumPens(const QString& annee);

// When the login recorded its latest receipt (any state), to the minute; the
// server's time 120 hours ago when it recorded none.
QDateTime getDateTimeLastSavedPayment(const QString& Login);

// Numbers and inserts one receipt (state 'V' by the column's default) dated by
// one reading of the server clock, and returns its number. solde is
// netAPayer - dejaVerse - montant - reduction. Needs an open transaction.
QString SaveRecu(const QString& Matricule, const QString& Login, double NetAPayer, double Reduction,
                 double DejaVerse, double Montant, const QString& annee);

// A receipt to number and write, with where its money went.
struct ReceiptToWrite {
    QString matricule;
    QString login;
    QString annee;
    double netAPayer = 0;
    double reduction = 0;
    double dejaVerse = 0;
    double montant = 0;
    QVariant idBanque;         // null: no bank
    QString referenceBanque;   // with a bank, empty means the receipt's own number
};

// What numbering and writing it gave: its number and the one server-clock
// reading that dates it (read after the numbering lock, so that dates follow
// the numbers; the caller may date what it writes with the receipt by it).
struct WrittenReceipt {
    QString numero;
    QDateTime horodatage;
};

// Takes the numbering lock, numbers the receipt as NumPens does, reads the
// server clock once and inserts the receipt with its bank in one statement
// (state 'V', solde as SaveRecu computes it). Needs an open transaction; the
// lock is held until the transaction ends.
WrittenReceipt WriteReceipt(const ReceiptToWrite& recu);

// The receipt's fee lines and allocation rows; an empty list writes nothing.
void SaveRecuFrais(const QList<TCRecu_Frais>& lignes);
void SaveVersements(const QList<TCVersement>& versements);

// Records where the receipt's money was deposited. A blank reference or
// receipt number, or no bank, is refused and writes nothing.
void UpdateReferenceBanqueRecu(const QString& NumeroRecu, const QString& NumeroQuitancier,
                               const TCBanque* Banque);
