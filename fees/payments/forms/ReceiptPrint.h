#pragma once

#include "fees/payments/forms/UnitRecu.h"
#include "platform/report/ReportComposite.h"

#include <QString>

class ReportPrintable;

// A receipt laid out for its preview or print: alone on an A5 landscape page,
// or the same receipt twice on one A4 sheet when the school prints two
// receipts per sheet (CALVORINE_TWO_RECEIPTS_PER_A4_PAPER "1").
class ReceiptPrint {
public:
    ReceiptPrint(const QString& annee, const QString& login);
    ReceiptPrint(const ReceiptPrint&) = delete;
    ReceiptPrint& operator=(const ReceiptPrint&) = delete;

    // Loads and lays out the receipt, with the duplicate (or cancelled) mark
    // when asked; raises AppError as TFormRecu::ImprimeRecu does. The
    // document lives as long as this object.
    ReportPrintable& Prepare(const QString& numeroRecu, bool duplicata, const QString& motifReduction = {});

private:
    QString m_annee;
    TFormRecu m_recu;
    TFormRecu m_secondRecu;
    ReportComposite m_deuxParFeuille;
};
