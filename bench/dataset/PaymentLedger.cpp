/*
 * Replays receipts and cancellations on the rows of a YearDataset it holds by reference, changing
 * them in place. The constructor fixes, per level, the order in which fees are visited. Pay
 * numbers a receipt and stamps his totals on it, then lets allocateFee spread the amount fee by
 * fee and instalment by instalment, and records which span of allocations the receipt made;
 * CancelLatest walks that span back. Both end in updateStanding, so his amount paid and his
 * standing follow every change. Students must already be in the dataset when the ledger is made,
 * since the per-student receipt lists are sized then.
 */
#include "dataset/PaymentLedger.h"
#include "platform/sql/AppError.h"

#include <algorithm>

PaymentLedger::PaymentLedger(YearDataset& data) : m_data(data), m_receiptsOf(data.students.size())
{
    // Sorted on a copy, so data.fees keeps its id order, which the lookups by idFrais - 1 rely on.
    QList<FeeRow> order = data.fees;
    // Ties on priority go to the label, compared without case, then to the id: Informatique and
    // Laboratoire, both priority 6, come in that order.
    std::stable_sort(order.begin(), order.end(), [](const FeeRow& a, const FeeRow& b) {
        if (a.priorite != b.priorite)
            return a.priorite < b.priorite;
        const int byLabel = a.libelle.compare(b.libelle, Qt::CaseInsensitive);
        return byLabel != 0 ? byLabel < 0 : a.id < b.id;
    });
    // Fees outside and links inside puts each level's list in visiting order, whatever order the
    // links are stored in.
    for (const FeeRow& fee : order) {
        for (const FeeLinkRow& link : data.feeLinks) {
            if (link.idFrais != fee.id)
                continue;
            m_feesOfLevel[link.niveau].append({fee.id, link.id});
        }
    }
}

Cents PaymentLedger::Owed(int student) const
{
    Cents owed = 0;
    // Reduced rows count for their lowered montant, so a reduction lowers what he owes; a row cut
    // to nothing adds zero.
    for (int row : m_data.students[student].schedule)
        owed += m_data.studentInstalments[row].montant - m_data.studentInstalments[row].paid;
    return owed;
}

QList<int> PaymentLedger::rowsOfFee(int student, int idFrais) const
{
    QList<int> rows;
    for (int row : m_data.students[student].schedule)
        if (m_data.studentInstalments[row].idFrais == idFrais)
            rows.append(row);
    return rows;
}

bool PaymentLedger::isOpen(int student, int idFrais) const
{
    const QList<int> rows = rowsOfFee(student, idFrais);
    Cents due = 0;
    for (int row : rows)
        due += m_data.studentInstalments[row].montant - m_data.studentInstalments[row].paid;
    // A fee he has no row of, or reduced to nothing, is not open.
    return !rows.isEmpty() && due > 0;
}

int PaymentLedger::Pay(int student, Cents montant, const QDateTime& moment, const QString& login, int idBanque,
                       const QString& reference)
{
    if (montant <= 0)
        return -1;
    // Over-paying is a generation error rather than a partial receipt, so the caller must ask Owed
    // before choosing an amount.
    if (montant > Owed(student))
        throw AppError(QStringLiteral("Versement généré au-delà de ce que doit l'élève %1")
                           .arg(m_data.students[student].mat));
    const QString& niveau = m_data.classes[m_data.students[student].classe].niveau;
    // Only fees with something left due on his rows take part in the spreading; a level fee he
    // does not take, or has fully paid, is left out.
    QList<LevelFee> open;
    for (const LevelFee& fee : m_feesOfLevel.value(niveau))
        if (isOpen(student, fee.idFrais))
            open.append(fee);
    if (open.isEmpty())
        return -1;

    ReceiptRow receipt;
    // The count of receipts so far plus one, on five digits, then two characters of the year code:
    // the 43rd receipt of 2008/2009 is 00043/09. Cancelled receipts keep their place, so numbers
    // never go back.
    receipt.numero = QStringLiteral("%1/%2").arg(m_data.receipts.size() + 1, 5, 10, QLatin1Char('0'))
                         .arg(m_data.year.mid(7, 2));
    receipt.student = student;
    // The cashiers list every fee he takes, and only those (the engine
    // refuses any other): the receipt's "net to pay" is their catalogue
    // amounts, never an optional fee of his level he does not take.
    for (const LevelFee& fee : m_feesOfLevel.value(niveau)) {
        if (!rowsOfFee(student, fee.idFrais).isEmpty())
            receipt.netAPayer += m_data.fees[fee.idFrais - 1].montant;
    }
    for (int row : m_data.students[student].schedule) {
        // Taken before this payment is allocated: reduction is what reductions took off his
        // standard amounts, dejaVerse what his rows had received.
        receipt.reduction += m_data.studentInstalments[row].standard - m_data.studentInstalments[row].montant;
        receipt.dejaVerse += m_data.studentInstalments[row].paid;
    }
    receipt.montant = montant;
    // Example: net 1,000,000, already paid 300,000, reduction 100,000 and 200,000 paid now leave a
    // balance of 400,000.
    receipt.solde = receipt.netAPayer - receipt.dejaVerse - montant - receipt.reduction;
    receipt.moment = moment;
    receipt.login = login;
    receipt.idBanque = idBanque;
    receipt.reference = reference.isEmpty() ? receipt.numero : reference;
    // Its index in data.receipts is also its index in m_allocationsOf, which stays parallel only
    // while every receipt is added through Pay.
    const int index = int(m_data.receipts.size());
    m_data.receipts.append(receipt);
    m_receiptsOf[student].append(index);

    const int firstAllocation = int(m_data.allocations.size());
    Cents remaining = montant;
    // Fees are visited in the constructor's order until the amount is used up; a fee reached with
    // nothing left gets no fee line.
    for (const LevelFee& fee : open) {
        if (remaining <= 0)
            break;
        remaining = allocateFee(index, student, fee, remaining);
    }
    // The span of allocations this receipt made, for CancelLatest to give back.
    m_allocationsOf.append({firstAllocation, int(m_data.allocations.size()) - firstAllocation});
    updateStanding(student, montant);
    return index;
}

// One fee line: what the fee had received and its reduction before this
// payment, then its open instalments in order until the amount is used up.
Cents PaymentLedger::allocateFee(int receipt, int student, const LevelFee& fee, Cents remaining)
{
    ReceiptLineRow line;
    line.receipt = receipt;
    line.idFraisNiveau = fee.idFraisNiveau;
    const QList<int> rows = rowsOfFee(student, fee.idFrais);
    // The line's totals cover all his rows of the fee, open or not, before this payment changes
    // any of them.
    for (int row : rows) {
        line.dejaVerse += m_data.studentInstalments[row].paid;
        line.reduction += m_data.studentInstalments[row].standard - m_data.studentInstalments[row].montant;
    }
    for (int row : rows) {
        StudentInstalmentRow& instalment = m_data.studentInstalments[row];
        const Cents due = instalment.montant - instalment.paid;
        // Rows a reduction brought to zero, and rows already paid in full, are passed over without
        // an allocation.
        if (instalment.montant <= 0 || due <= 0)
            continue;
        // Example: an instalment of 400,000 with 150,000 paid, reached with 300,000 remaining,
        // takes 250,000 and 50,000 goes on to the next row.
        const Cents part = std::min(due, remaining);
        m_data.allocations.append({receipt, instalment.id, part});
        instalment.paid += part;
        line.versement += part;
        remaining -= part;
        if (remaining == 0)
            break;
    }
    line.solde = m_data.fees[fee.idFrais - 1].montant - line.reduction - line.dejaVerse - line.versement;
    m_data.receiptLines.append(line);
    return remaining;
}

int PaymentLedger::CancelLatest(int student)
{
    const QList<int>& receipts = m_receiptsOf[student];
    // Scanning his receipts from the newest back finds the latest one still valid, so repeated
    // calls cancel older and older receipts.
    auto latest = std::find_if(receipts.crbegin(), receipts.crend(),
                               [&](int r) { return !m_data.receipts[r].cancelled; });
    if (latest == receipts.crend())
        return -1;
    ReceiptRow& receipt = m_data.receipts[*latest];
    receipt.cancelled = true;
    const auto [first, count] = m_allocationsOf[*latest];
    // Only the paid amounts are given back; the receipt, its fee lines and its allocations stay.
    // Row ids are positions plus one, hence the - 1.
    for (int a = first; a < first + count; ++a)
        m_data.studentInstalments[m_data.allocations[a].idTrancheEleve - 1].paid -= m_data.allocations[a].montant;
    updateStanding(student, -receipt.montant);
    return *latest;
}

void PaymentLedger::updateStanding(int student, Cents change)
{
    StudentRow& row = m_data.students[student];
    row.montantVerse += change;
    // Recomputed from what he owes rather than adjusted, so a cancellation can put him out of
    // order again.
    row.enRegle = Owed(student) <= 0;
}
