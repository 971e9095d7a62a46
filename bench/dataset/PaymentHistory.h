#pragma once

#include "dataset/DatasetRandom.h"
#include "dataset/DatasetRows.h"
#include "dataset/SchoolCalendar.h"

// A year of payments at the cash desks. Each student gets a plan: how much of
// what he owes he will have paid by the end of June (all of it for most, part
// for many, nothing for a few), in how many payments and on which days, the
// first in the weeks of the school's opening and never before his reduction.
// Now and then a cashier keys a wrong amount, cancels that receipt at once and
// takes the right one. The plans of all students are then played in the order
// of their moments through the in-memory payment engine, so that receipt
// numbers follow the clock as they do at the desks, and each receipt and
// cancellation leaves the journal row the program writes. No student gets
// more than receiptsPerStudent receipts, mistaken ones included: a large roll
// pays in fewer, larger parts, and keeps within what a year can number.
class PaymentHistory {
public:
    static void Build(const SchoolCalendar& calendar, DatasetRandom random, int receiptsPerStudent,
                      YearDataset& data);

private:
    struct Action {
        QDateTime moment;
        int student = 0;
        int sequence = 0;  // his actions' own order
        bool cancel = false;
        Cents montant = 0;
        int cashier = 0;   // position in users
        int idBanque = 1;
        QString reference;  // empty at the cash desk
    };

    static void planStudent(int student, int receiptsAllowed, const SchoolCalendar& calendar,
                            DatasetRandom& random, const YearDataset& data, QList<Action>& actions);
    static void addMistake(Action& pay, int& sequence, DatasetRandom& random, QList<Action>& actions);
    static QDateTime reductionMoment(int student, const SchoolCalendar& calendar, const YearDataset& data);
    static QList<QDateTime> paymentMoments(int count, const QDateTime& notBefore, const SchoolCalendar& calendar,
                                           DatasetRandom& random);
    static QList<Cents> amounts(Cents owed, int count, DatasetRandom& random);
    static void play(const QList<Action>& actions, YearDataset& data);
};
