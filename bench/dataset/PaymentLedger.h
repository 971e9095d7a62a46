#pragma once

#include "dataset/DatasetRows.h"

#include <QMap>

// The payment engine's bookkeeping, replayed in memory so that a generated
// year holds exactly what the program would have written: a receipt takes the
// next number and the student's totals on every fee he takes (the cashiers
// collect them all, and list his own), the amount is spread over his open fees (lowest priority number,
// then label) and within each over his open instalments in their order, one
// fee line per fee visited; a cancellation turns his latest valid receipt to
// 'A' and gives back what it paid, leaving its lines and rows. His amount paid
// and his standing follow each change.
class PaymentLedger {
public:
    explicit PaymentLedger(YearDataset& data);

    // What he still owes on his valid rows.
    Cents Owed(int student) const;
    // Records a payment of at most what he owes; returns the receipt's
    // position, or -1 when nothing was recorded (nothing open, or nothing paid).
    // Without a bank reference the money went to the cash desk under the
    // receipt's own number.
    int Pay(int student, Cents montant, const QDateTime& moment, const QString& login, int idBanque,
            const QString& reference);
    // Cancels his latest valid receipt; returns its position, or -1 when he has none.
    int CancelLatest(int student);

private:
    struct LevelFee {
        int idFrais = 0;
        int idFraisNiveau = 0;
    };

    QList<int> rowsOfFee(int student, int idFrais) const;
    bool isOpen(int student, int idFrais) const;
    Cents allocateFee(int receipt, int student, const LevelFee& fee, Cents remaining);
    void updateStanding(int student, Cents change);

    YearDataset& m_data;
    QMap<QString, QList<LevelFee>> m_feesOfLevel;  // in the order the engine visits them
    QList<QList<int>> m_receiptsOf;                // per student, in numbering order
    QList<QPair<int, int>> m_allocationsOf;        // per receipt: first allocation, count
};
