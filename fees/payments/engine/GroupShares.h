#pragma once

#include "fees/accounts/MoneyCents.h"

#include <QList>

#include <functional>

// How one payment for a group of students is spread over them. Balances are
// what each still owes, in the group's order (by name); a balance of 0 or less
// takes nothing.
enum class GroupShareMode {
    // Settles each student's balance in turn until the payment is used up.
    SolderParOrdreAlphabetique = 0,
    // Gives each owing student his part of the payment in proportion to his
    // balance, in whole francs, the rest to the last owing students.
    Proportionnel = 1,
};

// The proportional parts, one per balance. The denominator is the sum of the
// positive balances; each part is rounded down to whole francs and what the
// rounding kept back goes to the last owing student, then, should his
// balance not hold it all, to those before him. No part exceeds its balance
// when the amount does not exceed the denominator.
QList<Cents> ProportionalShares(const QList<Cents>& balances, Cents amount);

// Records the payment member by member: pay(index, share) records one
// member's share and answers the amount actually recorded (0 when nothing
// could be recorded for him). In the alphabetical mode each share is what the
// member owes, or what remains of the payment when that is less, and only what
// was recorded is taken off what remains; in the proportional mode the shares
// are ProportionalShares. Members whose share is 0 are not called.
void SpreadGroupPayment(const QList<Cents>& balances, Cents amount, GroupShareMode mode,
                        const std::function<Cents(int index, Cents share)>& pay);
