#pragma once

#include "data/entities/UniteCRecuFrais.h"
#include "data/entities/UniteCVersement.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/payments/engine/OpenFees.h"

#include <QList>
#include <QString>

// How one payment is spread over a student's open fees, the most urgent first,
// and within each fee over its open instalments in their order, until the
// amount is used up: one fee line per fee visited, one allocation row per
// instalment paid. What the open instalments cannot take stays unallotted
// (the receipt still records the whole amount).
//
// It is worked out before the receipt is numbered, so that the numbering lock
// is held for the writes only; the lines and rows take the number then.
class PaymentAllocation {
public:
    // Works on what LoadOpenFees reads; reads nothing.
    static PaymentAllocation Allocate(const QList<OpenFee>& openFees, Cents montant);

    // The receipt's fee lines and allocation rows under its number.
    QList<TCRecu_Frais> Lignes(const QString& numeroRecu) const;
    QList<TCVersement> Versements(const QString& numeroRecu) const;
    // The part of the amount the instalment rows take (what he owes drops by it).
    Cents Alloue() const { return m_alloue; }
    // The part of the amount beyond the open instalments.
    Cents NonAlloue() const { return m_nonAlloue; }
    // The reduction reasons of the fees visited, in order, each after ", " once
    // the text is not empty (a fee without reason adds an empty one).
    const QString& MotifsReduction() const { return m_motifsReduction; }

private:
    struct FeeLine {
        int idFraisNiveau = 0;
        Cents reduction = 0;
        Cents dejaVerse = 0;
        Cents versement = 0;
        Cents solde = 0;
    };
    struct InstalmentPart {
        int idTrancheEleve = 0;
        Cents montant = 0;
    };

    // Spreads what remains over one fee; returns what is left for the next fees.
    Cents allocateFee(const OpenFee& fee, Cents remaining);

    QList<FeeLine> m_lines;
    QList<InstalmentPart> m_parts;
    Cents m_alloue = 0;
    Cents m_nonAlloue = 0;
    QString m_motifsReduction;
};
