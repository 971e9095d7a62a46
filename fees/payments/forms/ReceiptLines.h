#pragma once

#include "fees/accounts/MoneyCents.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The fee lines a receipt prints, so that each of its columns totals the
// figure printed under it. The receipt's net, reduction, paid before and
// balance cover every fee the payment was entered on, its lines only the fees
// the payment reached: what the others come to is one more line, taken as
// the difference between the stored receipt and its stored lines, so that a
// copy printed later shows what the original showed. Without the reduction
// shown, each amount and the net are printed after it.
namespace ReceiptLines {

// The figures of a receipt as stored with it.
struct Figures {
    Cents net = 0;         // catalogue amounts, before reductions
    Cents reduction = 0;
    Cents paidBefore = 0;
    Cents payment = 0;
};

// Keys of a printed line.
inline const QString Label = QStringLiteral("libelle");
inline const QString Amount = QStringLiteral("montant");
inline const QString Reduction = QStringLiteral("reduction");
inline const QString PaidBefore = QStringLiteral("montant_deja_verse");
inline const QString Payment = QStringLiteral("montant_du_versement");
inline const QString Remaining = QStringLiteral("reste");

// The lines to print from the stored ones (LIBELLE, Reduction,
// MONTANT_DEJA_VERSE, MONTANT_DU_VERSEMENT, SOLDE as ReceiptQueries reads
// them, in any case): each with its amount as it stood then (what it leaves, reduced,
// paid before and now), then the line of the other fees under otherFeesLabel
// when any of its figures is not nil.
QList<QVariantMap> Printed(const QList<QVariantMap>& stored, const Figures& receipt, bool showReduction,
                           const QString& otherFeesLabel);

// The net as printed: after the reduction when the reduction is not shown.
Cents PrintedNet(const Figures& receipt, bool showReduction);

} // namespace ReceiptLines
