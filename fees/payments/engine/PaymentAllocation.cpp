/*
 * Splits a payment over the open fees in the order given, each fee's instalments in their order,
 * and keeps one receipt line per fee reached and one part per instalment paid on. Lignes and
 * Versements then turn these into the receipt's rows under a receipt number.
 */
#include "fees/payments/engine/PaymentAllocation.h"

#include <algorithm>

PaymentAllocation PaymentAllocation::Allocate(const QList<OpenFee>& openFees, Cents montant)
{
    PaymentAllocation allocation;
    Cents remaining = montant;
    for (const OpenFee& fee : openFees) {
        // A zero or negative amount allocates nothing and leaves it all unallocated.
        if (remaining <= 0)
            break;
        remaining = allocation.allocateFee(fee, remaining);
    }
    // Paying 100 on dues of 60 then 70 gives parts of 60 and 40, 100 allocated and 0 unallocated.
    allocation.m_alloue = montant - remaining;
    allocation.m_nonAlloue = remaining;
    return allocation;
}

Cents PaymentAllocation::allocateFee(const OpenFee& fee, Cents remaining)
{
    FeeLine line;
    line.idFraisNiveau = fee.idFraisNiveau;
    line.dejaVerse = fee.dejaVerse;
    line.reduction = fee.reduction;
    // A fee with no reason still adds its separator.
    if (!m_motifsReduction.isEmpty())
        m_motifsReduction += QStringLiteral(", ");
    m_motifsReduction += fee.motifReduction;

    for (const OpenInstalment& instalment : fee.instalments) {
        // An instalment whose due equals what remains is paid in full and ends the allocation.
        const Cents part = std::min(instalment.due(), remaining);
        m_parts.append({instalment.idTrancheEleve, part});
        line.versement += part;
        remaining -= part;
        if (remaining == 0)
            break;
    }
    // For example 500 catalogue, 50 reduction, 100 already paid and 200 now leave 150.
    line.solde = fee.montant - line.reduction - line.dejaVerse - line.versement;
    m_lines.append(line);
    return remaining;
}

QList<TCRecu_Frais> PaymentAllocation::Lignes(const QString& numeroRecu) const
{
    QList<TCRecu_Frais> lignes;
    for (const FeeLine& line : m_lines)
        lignes.append(TCRecu_Frais(numeroRecu, line.idFraisNiveau, FromCents(line.reduction),
                                   FromCents(line.dejaVerse), FromCents(line.versement), FromCents(line.solde)));
    return lignes;
}

QList<TCVersement> PaymentAllocation::Versements(const QString& numeroRecu) const
{
    QList<TCVersement> versements;
    for (const InstalmentPart& part : m_parts)
        versements.append(TCVersement(numeroRecu, part.idTrancheEleve, FromCents(part.montant)));
    return versements;
}
