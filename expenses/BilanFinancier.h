#pragma once

#include "fees/accounts/MoneyCents.h"

#include <QDate>
#include <QList>

// The day-by-day balance of a period: what the valid receipts paid on the
// chosen fees' instalments, and what the expense lines of the chosen
// categories spent. An empty list of fees (or categories) counts them all.
class BilanFinancier {
public:
    struct Jour {
        QDate date;
        Cents entrees = 0;
        Cents sorties = 0;
    };

    // One row for every day from debut to fin, both included, even when
    // nothing came in or went out; none when debut is after fin. Two queries
    // for the whole period, each grouped by day.
    static QList<Jour> Jours(const QDate& debut, const QDate& fin, const QList<int>& idsFrais,
                             const QList<int>& idsCategories, bool exclureEleveSuspendu);
};
