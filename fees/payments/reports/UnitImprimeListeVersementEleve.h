#pragma once

#include "platform/report/Report.h"

#include <QString>

// The valid receipts of one student, one line each, with their total in
// figures and in French words under the establishment's bilingual header.
// The opener sets the student's fields, calls PrintEtat and, when it returns
// true, previews QuickRep1.
class TFormImprimeListeVersementEleve {
public:
    explicit TFormImprimeListeVersementEleve(const QString& annee);
    TFormImprimeListeVersementEleve(const TFormImprimeListeVersementEleve&) = delete;
    TFormImprimeListeVersementEleve& operator=(const TFormImprimeListeVersementEleve&) = delete;

    QString Matricule;   // the student
    QString Nom;         // surname + " " + first names
    QString CLasseEleve; // class code + " -- " + class name

    Report QuickRep1;

    // Prepares the list of the student's valid receipts; false (after the
    // warning, or the error, has been shown) when there is nothing to print.
    bool PrintEtat();

    ReportItem* TitreQRLabel;
    ReportItem* QRLabelMontantTotal;    // the total in figures
    ReportItem* QRLabelMontantEnLettres; // the total in words

private:
    void buildTitle();
    void buildLines();
    void buildSummary();
    void buildFooter();
    // The lines, and the total shown under them; false when there is no line.
    bool loadReceipts();

    QString m_annee;
};
