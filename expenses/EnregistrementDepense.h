#pragma once

#include "data/MarkedSave.h"
#include "data/UserSession.h"
#include "fees/accounts/MoneyCents.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// One line of an expense being entered: a charge and its amount.
struct LigneSaisie {
    int idCharge = 0;
    Cents montant = 0;
};

// The save of a multi-line expense: its number, its date and the lines whose
// amount is not 0, all in one transaction. The number is checked before the
// transaction for a quick answer, and again by the unique key. A number the
// user typed that is taken is refused, nothing of this expense kept. A number
// the form proposed (drawAnother given) that another workstation took
// meanwhile is replaced by the next free one, drawn then, and the expense is
// saved once under it with every line; Resultat::numero tells which. The
// save writes its mark (see SaveCall): an expense whose reply was lost
// is found out, and a second try of one the server holds is not stored
// again (Resultat::how says so, with the number it is stored under).
class EnregistrementDepense {
public:
    struct Resultat {
        int idDepense = 0;  // 0 when refused
        QString refus;      // why it was refused, for the user
        QString numero;     // the number it was saved under (or refused for)
        MarkedSaveOutcome::How how = MarkedSaveOutcome::How::Saved;
    };

    // Raises AppError (after the rollback) when the server fails otherwise.
    static Resultat Enregistrer(const UserSession& session, const QString& numero, const QDate& date,
                                const QList<LigneSaisie>& lignes,
                                const std::function<QString()>& drawAnother = {}, const QString& mark = {});

    // What the user is told of an expense stored under this number.
    static QString Enregistree(const QString& numero);
};
