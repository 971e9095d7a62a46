#pragma once

#include "fees/payments/forms/ReceiptLines.h"
#include "platform/report/Report.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class TCClasse;

// The receipt of one payment: one A5 landscape page with the establishment's
// bilingual header, the student, the fee lines the payment was spread over,
// the totals, the amount in figures and in words, the date, time and cashier,
// and the duplicate or cancelled mark. French, or English for a class whose
// language code is "EN".
//
// ImprimeRecu loads one receipt and lays it out; the caller then previews or
// prints QuickRep1, or adds it with a second copy to a composite for two
// receipts on one A4 sheet. It may be called again for another receipt.
class TFormRecu {
public:
    // annee: the school year of the login (header); login: the logged-in user
    // (the balance details line lists the fees he may collect).
    TFormRecu(const QString& annee, const QString& login);
    ~TFormRecu();
    TFormRecu(const TFormRecu&) = delete;
    TFormRecu& operator=(const TFormRecu&) = delete;

    // The bank, its account and the slip the payment recorded (empty: none).
    QString NomBanque;
    QString CompteBanque;
    QString NumeroQuitancier;
    QString Utilisateur;
    QString NomUtilisateur;
    QString MessageDuplicata;
    QString Matricule;
    QString Nom;
    QString Prenom;
    QString Sexe;
    QString NumeroRecu;
    QString DateDeNaissance;
    QString LieuDenaissance;
    QString Classe;
    QString DateImpression;
    QString HeureImpression;
    QString TitreRecu;
    QString MotifReduction; // set by the caller before ImprimeRecu
    double NetApayer = 0;
    double Reduction = 0;
    double DejaVerse = 0;
    double MontantDuVersement = 0;
    // What remained of the receipt's fees after this payment (recu.solde),
    // and what the student still owed on the fees its cashier may not collect
    // (recu.solde_autres_frais), as written with the receipt.
    double Solde = 0;
    double SoldeAutresFrais = 0;
    std::unique_ptr<TCClasse> StudentClass;
    // The receipt prints in English: its class's language was "EN" when it
    // was written (as the class is now, for one written before that was kept).
    bool English = false;
    bool displayReductionOnRecy = true;
    bool displayDetails = true;

    Report QuickRep1;

    // Raises AppError "Une erreur est survenue. Opération annulée.\r\n" + the cause.
    void ImprimeRecu(const QString& Numero_Recu, bool IsDuplicatat);

private:
    // The steps of ImprimeRecu.
    void loadReceipt(const QString& numero, bool isDuplicatat);
    void InitForm();
    void PrintRecu();
    // "Banque : X (compte N), bordereau n° S", in the receipt's language; empty
    // for a payment without a bank's slip (cash at the school's own desk).
    QString bankText(bool english) const;
    void HideReductionOnReport();
    void fillEstablishmentHeader();
    void loadLines();
    // The receipt's figures as stored.
    ReceiptLines::Figures figures() const;
    // Band events.
    void ColumnHeaderBand1BeforePrint();
    void DetailBand1BeforePrint(ReportContext& context);

    ReportItem& item(const QString& name) const;
    // "#,##0.00" with fixed separators, then "  F CFA".
    static QString amountText(double amount);

    QString m_annee;
    QString m_login;
    QList<QVariantMap> m_lines;    // the receipt's fee lines, when details are shown
    QStringList m_headerCaptions;  // of the fee columns, in layout order
};
