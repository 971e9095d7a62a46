/*
 * Spreads a payment over the student's open fees in the order given, filling each fee's due
 * instalments in turn. It keeps one receipt line per visited fee and one part per instalment
 * touched. Lignes and Versements then turn those cents into records for a receipt number.
 */
#include "fees/payments/PaymentAllocation.h"
#include "fees/accounts/PaymentTotals.h"

#include <algorithm>

PaymentAllocation PaymentAllocation::Allocate(const QString& matricule, const QList<OpenFee>& openFees,
                                              Cents montant)
{
    PaymentAllocation allocation;
    Cents remaining = montant;
    for (const OpenFee& fee : openFees) {
        // Fees after the one that took the last cent get no line. Whatever stays unspent becomes
        // the unallocated amount.
        if (remaining <= 0)
            break;
        remaining = allocation.allocateFee(matricule, fee, remaining);
    }
    allocation.m_nonAlloue = remaining;
    return allocation;
}

Cents PaymentAllocation::allocateFee(const QString& matricule, const OpenFee& fee, Cents remaining)
{
    FeeLine line;
    line.idFraisNiveau = fee.idFraisNiveau;
    // Already paid and reduction are re-read per fee, not taken from the OpenFee. Each motive is
    // appended after a comma, empty ones included.
    line.dejaVerse = ToCents(TotalDejaverserFrais(matricule, fee.idFrais, QString()));
    QString motif;
    line.reduction = ToCents(ReductionFrais(matricule, fee.idFrais, motif));
    if (!m_motifsReduction.isEmpty())
        m_motifsReduction += QStringLiteral(", ");
    m_motifsReduction += motif;

    for (const OpenInstalment& instalment : LoadOpenInstalments(matricule, fee.idFrais)) {
        // An instalment whose due equals what remains is paid in full and ends the allocation.
        const Cents part = std::min(instalment.due(), remaining);
        // 150.00 over instalments due 100.00 and 80.00 gives parts of 100.00 and 50.00, then
        // stops.
        m_parts.append({instalment.idTrancheEleve, part});
        line.versement += part;
        remaining -= part;
        if (remaining == 0)
            break;
    }
    // Catalogue 500.00, reduction 50.00, already paid 100.00 and 150.00 paid now leave a balance
    // of 200.00.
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
