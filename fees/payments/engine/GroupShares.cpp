/*
 * Splits one group payment over the members' balances and hands each share to the caller's pay
 * callback, which records it. The proportional mode computes every share first. The alphabetical
 * mode settles balances in order until the payment is used up.
 */
#include "fees/payments/engine/GroupShares.h"

#include <algorithm>

namespace {

constexpr Cents centsPerFranc = 100;

} // namespace

QList<Cents> ProportionalShares(const QList<Cents>& balances, Cents amount)
{
    QList<Cents> shares(balances.size(), 0);
    Cents owed = 0;
    for (Cents balance : balances)
        owed += std::max<Cents>(balance, 0);
    // With nothing owed or nothing paid, every share stays 0.
    if (owed <= 0 || amount <= 0)
        return shares;

    Cents given = 0;
    for (int i = 0; i < balances.size(); ++i) {
        if (balances[i] <= 0)
            continue;
        // In 128 bits: a year's fees times a payment would overflow 64.
        const __int128 exact = static_cast<__int128>(balances[i]) * amount / owed;
        // Balances 1000 and 2000 with amount 1550 give 516 and 1033, rounded down to 500 and 1000.
        // The 50 left over then goes to the second student.
        shares[i] = Cents(exact) / centsPerFranc * centsPerFranc;
        given += shares[i];
    }
    // What the rounding kept back: to the last owing student, and what his
    // balance cannot take to the one before him.
    Cents rest = amount - given;
    for (int i = balances.size() - 1; i >= 0 && rest > 0; --i) {
        if (balances[i] <= 0)
            continue;
        const Cents room = std::max<Cents>(balances[i] - shares[i], 0);
        const Cents extra = std::min(rest, room);
        shares[i] += extra;
        rest -= extra;
    }
    return shares;
}

void SpreadGroupPayment(const QList<Cents>& balances, Cents amount, GroupShareMode mode,
                        const std::function<Cents(int index, Cents share)>& pay)
{
    if (mode == GroupShareMode::Proportionnel) {
        const QList<Cents> shares = ProportionalShares(balances, amount);
        for (int i = 0; i < shares.size(); ++i)
            if (shares[i] > 0)
                pay(i, shares[i]);
        return;
    }
    Cents remaining = amount;
    for (int i = 0; i < balances.size() && remaining > 0; ++i) {
        if (balances[i] <= 0)
            continue;
        // Only what pay recorded is taken off, so a shortfall on one member passes on to the next.
        remaining -= pay(i, std::min(balances[i], remaining));
    }
}
