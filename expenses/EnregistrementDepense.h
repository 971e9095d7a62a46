#pragma once

#include "data/UserSession.h"
#include "fees/accounts/MoneyCents.h"

#include <QDate>
#include <QList>
#include <QString>

// One line of an expense being entered: a charge and its amount.
struct LigneSaisie {
    int idCharge = 0;
    Cents montant = 0;
};

// The save of a multi-line expense: its number, its date and the lines whose
// amount is not 0, all in one transaction. The number is checked before the
// transaction for a quick answer, and again by the unique key: a second
// workstation saving the same number at the same moment is refused with the
// same message, and nothing of this expense stays.
class EnregistrementDepense {
public:
    struct Resultat {
        int idDepense = 0;  // 0 when refused
        QString refus;      // why it was refused, for the user
    };

    // Raises AppError (after the rollback) when the server fails otherwise.
    static Resultat Enregistrer(const UserSession& session, const QString& numero, const QDate& date,
                                const QList<LigneSaisie>& lignes);
};
