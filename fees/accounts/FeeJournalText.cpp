/*
 * Formats a fee for the journal, with its amount written as GeneralNumberText writes it, e.g. "7
 * -- label -- 12500,5".
 */
#include "fees/accounts/FeeJournalText.h"
#include "data/entities/UniteCFrais.h"
#include "fees/accounts/MoneyCents.h"

QString FeeJournalText(const TCFrais& frais)
{
    return QString::number(frais.GetId()) + QStringLiteral(" -- ") + frais.GetLibelle() + QStringLiteral(" -- ")
           + GeneralNumberText(frais.GetMontant());
}
