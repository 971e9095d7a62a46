#pragma once

#include "fees/accounts/MoneyCents.h"
#include "fees/payments/engine/OpenFees.h"
#include "fees/payments/engine/PaymentEntryRules.h"

#include <QList>
#include <QString>
#include <QVariant>

// What a payment needs to know of a student before it writes, read with his
// open fees in one statement after his row is locked: his totals on the listed fees (as the
// payment form shows them), what he still owes over all his fees (the
// good-standing test's figure), his name for the journal, and the bank the
// receipt names.
struct StudentAccountSnapshot {
    PaymentEntryRules::Totals totals;
    // His valid instalment rows minus what his valid receipts paid on them,
    // over all his fees: he owes nothing when this is 0 or less.
    Cents resteSurTousSesFrais = 0;
    bool personneTrouvee = false;
    QString nom;
    QString prenom;
    QString classe;
    QVariant idBanque;  // the bank read, null when it does not exist

    // What he owes on his fees outside the listed ones (whose open fees are
    // given), which a payment on the listed ones leaves as it is; never below 0.
    Cents ResteHorsListe(const QList<OpenFee>& openFees) const;

    // His standing once an amount has been put on his instalment rows.
    bool EnRegleApres(Cents alloue) const { return resteSurTousSesFrais - alloue <= 0; }

    // What the payment's reading of his open fees (ReadOpenFees) needs to
    // read it too, for a student of the level niveau, and the bank idBanque.
    static PaymentRead Read(const QVariant& niveau, const QVariant& idBanque);
    // The snapshot from that reading (the person was found when there is a
    // row) of a student of the class codeClasse, who is to pay aVerser on
    // the listed fees (their catalogue amounts as his lock read them).
    static StudentAccountSnapshot From(const OpenFeesReading& reading, const QString& codeClasse, Cents aVerser);
};
