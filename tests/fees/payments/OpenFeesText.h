/*
 * Turns open fees, and a payment's reading of them, into plain text lines, so a test can compare
 * whole lists of strings and see every field that differs.
 */
#pragma once

#include "fees/payments/engine/OpenFees.h"

#include <QStringList>

// Every field of the open fees and their instalments, one line each; and of a
// payment's reading, its totals first.
namespace OpenFeesText {

// Each fee's line is followed by the indented lines of its own instalments, so a line's owner
// follows from its position.
inline QStringList Describe(const QList<OpenFee>& fees)
{
    QStringList lines;
    for (const OpenFee& fee : fees) {
        lines.append(QStringLiteral("%1 %2 link=%3 amount=%4 prio=%5 paid=%6 reduction=%7 motif=%8")
                         .arg(fee.idFrais)
                         .arg(fee.libelle)
                         .arg(fee.idFraisNiveau)
                         .arg(fee.montant)
                         .arg(fee.priorite)
                         .arg(fee.dejaVerse)
                         .arg(fee.reduction)
                         .arg(fee.motifReduction));
        for (const OpenInstalment& instalment : fee.instalments)
            lines.append(QStringLiteral("  row=%1 order=%2 his=%3 paid=%4")
                             .arg(instalment.idTrancheEleve)
                             .arg(instalment.ordre)
                             .arg(instalment.montantEleve)
                             .arg(instalment.dejaVerse));
    }
    return lines;
}

// The reading's totals and its row count form the first line, followed by the lines Describe gives
// for its fees.
inline QStringList Describe(const OpenFeesReading& reading)
{
    return QStringList{QStringLiteral("reduction=%1 paid=%2 owed on all=%3 rows=%4")
                           .arg(reading.reduction)
                           .arg(reading.dejaVerse)
                           .arg(reading.resteSurTousSesFrais)
                           .arg(reading.rows.size())}
           + Describe(reading.fees);
}

} // namespace OpenFeesText
