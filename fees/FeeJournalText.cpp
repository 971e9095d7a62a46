/*
 * Formats a fee as its id, label and amount, joined by " -- ".
 */
#include "fees/FeeJournalText.h"
#include "data/UniteCFrais.h"
#include "fees/MoneyCents.h"

QString FeeJournalText(const TCFrais& frais)
{
    return QString::number(frais.GetId()) + QStringLiteral(" -- ") + frais.GetLibelle() + QStringLiteral(" -- ")
           + GeneralNumberText(frais.GetMontant());
}
