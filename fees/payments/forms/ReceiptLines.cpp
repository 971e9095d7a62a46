#include "fees/payments/forms/ReceiptLines.h"

namespace ReceiptLines {

namespace {

struct Line {
    Cents amount = 0;
    Cents reduction = 0;
    Cents paidBefore = 0;
    Cents payment = 0;
    Cents remaining() const { return amount - reduction - paidBefore - payment; }
};

// A column of a stored line, its name in any case as the server spells it.
QVariant column(const QVariantMap& row, const QString& name)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

Line storedLine(const QVariantMap& row)
{
    Line line;
    line.reduction = CentsOf(column(row, QStringLiteral("reduction")));
    line.paidBefore = CentsOf(column(row, QStringLiteral("montant_deja_verse")));
    line.payment = CentsOf(column(row, QStringLiteral("montant_du_versement")));
    // The fee's amount when the receipt was written, whatever its catalogue
    // amount has become since.
    line.amount = CentsOf(column(row, QStringLiteral("solde"))) + line.reduction + line.paidBefore + line.payment;
    return line;
}

QVariantMap printedLine(const QString& label, const Line& line, bool showReduction)
{
    // Hidden, the reduction is taken off the amount: the row still reads
    // amount - paid before - payment = remaining.
    const Cents amount = showReduction ? line.amount : line.amount - line.reduction;
    return {{Label, label},
            {Amount, FromCents(amount)},
            {Reduction, FromCents(line.reduction)},
            {PaidBefore, FromCents(line.paidBefore)},
            {Payment, FromCents(line.payment)},
            {Remaining, FromCents(line.remaining())}};
}

} // namespace

Cents PrintedNet(const Figures& receipt, bool showReduction)
{
    return showReduction ? receipt.net : receipt.net - receipt.reduction;
}

QList<QVariantMap> Printed(const QList<QVariantMap>& stored, const Figures& receipt, bool showReduction,
                           const QString& otherFeesLabel)
{
    QList<QVariantMap> printed;
    Line others{receipt.net, receipt.reduction, receipt.paidBefore, receipt.payment};
    for (const QVariantMap& row : stored) {
        const Line line = storedLine(row);
        printed.append(printedLine(column(row, QStringLiteral("libelle")).toString(), line, showReduction));
        others.amount -= line.amount;
        others.reduction -= line.reduction;
        others.paidBefore -= line.paidBefore;
        others.payment -= line.payment;
    }
    if (others.amount != 0 || others.reduction != 0 || others.paidBefore != 0 || others.payment != 0)
        printed.append(printedLine(otherFeesLabel, others, showReduction));
    return printed;
}

} // namespace ReceiptLines
