#pragma once

#include "fees/accounts/MoneyCents.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "platform/sql/SqlResult.h"

#include <QList>
#include <QString>
#include <QVariant>

// What a payment needs to know of a student before it writes, read with his
// open fees in one statement after his row is locked: his totals on the listed fees (as the
// payment form shows them), what he still owes over all his fees (the
// good-standing test's figure), his name for the journal, and the cash desk
// (bank 1), which a payment without a bank reference goes to.
struct StudentAccountSnapshot {
    PaymentEntryRules::Totals totals;
    // His valid instalment rows minus what his valid receipts paid on them,
    // over all his fees: he owes nothing when this is 0 or less.
    Cents resteSurTousSesFrais = 0;
    bool personneTrouvee = false;
    QString nom;
    QString prenom;
    QString classe;
    QVariant idCaisse;  // null when bank 1 does not exist

    // His standing once an amount has been put on his instalment rows.
    bool EnRegleApres(Cents alloue) const { return resteSurTousSesFrais - alloue <= 0; }

    // Its columns, read with the student's open fees under his lock
    // (ReadOpenFees's moreColumns and moreValues) for the listed fees (not
    // empty) of a student of the class codeClasse.
    static QString Columns(const QString& matricule, const QString& codeClasse, const QList<int>& idsFrais,
                           QVariantList& values);
    // The snapshot from that reading's rows (the person was found when there
    // is a row) and the reduction it gave.
    static StudentAccountSnapshot FromRow(const SqlResult& rows, Cents reduction);
};
