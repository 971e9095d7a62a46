#pragma once

// The rows of a generated school year, held in memory before they are
// written: plain records, one per table row, amounts in whole cents. Indexes
// between them are positions in YearDataset's lists.

#include "fees/accounts/MoneyCents.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

struct LevelRow {
    QString code;
    QString nom;
    int ordre = 0;
};

struct ClassRow {
    QString code;
    QString lib;
    QString niveau;
    int idLangue = 1;
};

struct FeeRow {
    int id = 0;
    QString libelle;
    Cents montant = 0;  // the catalogue amount, the sum of its instalments
    int priorite = 0;
};

struct InstalmentRow {
    int id = 0;
    int idFrais = 0;
    int ordre = 0;
    Cents montant = 0;
    QDate dateLimite;
};

struct FeeLinkRow {
    int id = 0;
    int idFrais = 0;
    QString niveau;
    bool optionnel = false;
};

struct ReasonRow {
    int id = 0;
    QString motif;
    bool pourcentage = false;
    qint64 valeur = 0;  // a rate in ten-thousandths, or an amount in cents
};

struct BankRow {
    int id = 0;
    QString nom;
    QString numeroCompte;
};

struct UserRow {
    QString login;
    QString nom;
    QString password;  // kept only to compute the stored digest
    QString poste;     // the workstation the journal names
    bool cashier = false;
    // Holds every right, as the first-run wizard leaves a school's administrator.
    bool administrator = false;
};

struct StudentRow {
    QString mat;
    QString nom;
    QString pnom;
    QString sexe;
    QDate naissance;
    QString lieu;
    QString pere;
    QString mere;
    int classe = 0;   // position in classes
    bool redoublant = false;
    QString enregistrePar;
    QList<int> schedule;  // positions in studentInstalments, in fee then instalment order
    Cents montantVerse = 0;
    bool enRegle = false;
};

struct StudentInstalmentRow {
    int id = 0;
    int student = 0;
    int idTranche = 0;
    int idFrais = 0;
    int ordre = 0;
    Cents standard = 0;  // the instalment's catalogue amount
    Cents montant = 0;   // his, net of his reduction
    Cents paid = 0;      // through his valid receipts
};

struct ReductionRow {
    int id = 0;
    int idFrais = 0;
    int student = 0;
    Cents montant = 0;
    int reason = 0;  // position in reasons
    QDateTime moment;
    QString login;
};

struct ReceiptRow {
    QString numero;
    int student = 0;
    Cents netAPayer = 0;
    Cents reduction = 0;
    Cents dejaVerse = 0;
    Cents montant = 0;
    Cents solde = 0;
    Cents soldeAutresFrais = 0;  // owed on his fees outside the receipt's list
    QDateTime moment;
    QString login;
    bool cancelled = false;
    QString reference;  // numero_quitancier
    int idBanque = 1;
};

struct ReceiptLineRow {
    int receipt = 0;
    int idFraisNiveau = 0;
    Cents reduction = 0;
    Cents dejaVerse = 0;
    Cents versement = 0;
    Cents solde = 0;
};

struct AllocationRow {
    int receipt = 0;
    int idTrancheEleve = 0;
    Cents montant = 0;
};

struct JournalRow {
    QDateTime moment;
    QString login;
    QString libelle;
    QString poste;
    QString operation;
    QString domaine;
};

struct ExpenseCategoryRow {
    int id = 0;
    QString lib;
    Cents plafond = 0;  // 0: no ceiling
};

struct ChargeRow {
    int id = 0;
    QString lib;
    int idCategorie = 0;
    bool reguliere = false;
};

struct ExpenseRow {
    int id = 0;
    QString numero;
    QDate date;
};

struct ExpenseLineRow {
    int idCharge = 0;
    int idDepense = 0;
    Cents montant = 0;
};

struct YearDataset {
    QString year;
    QList<LevelRow> levels;
    QList<ClassRow> classes;
    QList<FeeRow> fees;
    QList<InstalmentRow> instalments;
    QList<FeeLinkRow> feeLinks;
    QList<ReasonRow> reasons;
    QList<BankRow> banks;
    QList<UserRow> users;
    QList<StudentRow> students;
    QList<StudentInstalmentRow> studentInstalments;
    QList<ReductionRow> reductions;
    QList<ReceiptRow> receipts;
    QList<ReceiptLineRow> receiptLines;
    QList<AllocationRow> allocations;
    QList<JournalRow> journal;
    QList<ExpenseCategoryRow> expenseCategories;
    QList<ChargeRow> charges;
    QList<ExpenseRow> expenses;
    QList<ExpenseLineRow> expenseLines;
};
