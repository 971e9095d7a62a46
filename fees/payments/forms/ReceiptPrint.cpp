/*
 * Prepares a receipt for preview or print: one receipt alone, or, when the year's
 * two-receipts-per-A4 parameter reads "1", the same receipt loaded twice and joined into one
 * composite document.
 */
#include "fees/payments/forms/ReceiptPrint.h"

#include "data/UnitParametres.h"
#include "fees/payments/engine/PaymentEntryRules.h"

ReceiptPrint::ReceiptPrint(const QString& annee, const QString& login)
    : m_annee(annee), m_recu(annee, login), m_secondRecu(annee, login)
{
}

ReportPrintable& ReceiptPrint::Prepare(const QString& numeroRecu, bool duplicata, const QString& motifReduction)
{
    m_recu.MotifReduction = motifReduction;
    m_recu.ImprimeRecu(numeroRecu, duplicata);
    // Any other value, including the default "0", returns the single receipt.
    if (TParametre::GetParamValueText(m_annee, PaymentEntryRules::ParamDeuxRecusParA4, QStringLiteral("0")) != QLatin1String("1"))
        return m_recu.QuickRep1;
    m_secondRecu.MotifReduction = motifReduction;
    m_secondRecu.ImprimeRecu(numeroRecu, duplicata);
    // Emptied first, so a second Prepare does not keep the pages of the previous receipt.
    m_deuxParFeuille.clear();
    m_deuxParFeuille.add(m_recu.QuickRep1);
    m_deuxParFeuille.add(m_secondRecu.QuickRep1);
    return m_deuxParFeuille;
}
