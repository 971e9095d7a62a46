#pragma once

#include "data/entities/UniteCFrais.h"
#include "fees/payments/engine/BoundStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

// Balances and fee lists other screens ask of the payment records. Nothing
// here writes. Fee lists are texts "3, 5, 8".

// The students with their totals on the listed fees: TOTAL (standard
// instalment amounts of their valid rows), TOTAL_A_VERSE (their own amounts of
// those rows) and TOTAL_VERSE (paid on those rows through valid receipts),
// with mat, nom, pnom, Telephone, code_classe, nom_classe; by name. Given
// matricules, exactly those students and no filter; otherwise those of the
// class, else of the level, else all, kept by the flags: owing
// (TOTAL_A_VERSE - TOTAL_VERSE > 0), owing nothing (<= 0), reduced
// (TOTAL - TOTAL_A_VERSE > 0). The with-instalments flag changes nothing the
// sums can show, as they are never NULL.
BoundStatement BuildSQLListeSoldeEleves(const QString& CodeClasse, const QString& CodeNiveau,
                                        const QString& ListeIdFrais, const QStringList& Matricules,
                                        bool AvecTranches, bool NonEnRegle, bool EnRegle,
                                        bool AvecReduction);

// Which students the balance lists and with what totals; the two last
// choices are the detailed balance's own.
struct StudentBalanceFilter {
    QList<int> idsFrais;
    QString codeClasse;      // the class's students, else
    QString codeNiveau;      // the level's, else
    QStringList matricules;  // exactly these (no flag filters them), else all
    bool nonEnRegle = false;
    bool enRegle = false;
    bool avecReduction = false;
    bool avecTranches = false;     // with instalments of the fees (TOTAL > 0)
    bool actifsSeulement = false;  // neither excluded nor suspended
};

// The statement of BuildSQLListeSoldeEleves for a filter.
BoundStatement StudentBalanceQuery(const StudentBalanceFilter& filter);

// The ids of the fees linked (validly or not) to the levels of the group's students.
QString getListeFraisGroupeEleve(int IdGroupeEleve);

// The ids of the student groups whose students together still owe on the fees
// the login may collect (one student's overpayment offsets another's debt);
// students without a group count for none.
QString getListeIrregularStudentGroups(const QString& Login);

// The student's per-fee balance printed on receipts, over the fees the login
// may collect of which he has valid rows, by label: "Inscription: 5000/10000,
// Pension: 45000" (what remains, then "/" and the total once something was
// paid); fees with nothing remaining are left out.
QString getDetailSoldeEleve(const QString& Matricule, const QString& Login);

// The student's mandatory fees validly linked to his level, lowest priority
// number first, at most Limit of them (-1: all); none for a student who is
// excluded or suspended.
QList<TCFrais> getListeFraisParEleve(const QString& Matricule, int Limit);

// The fee's last due date as dd/MM/yyyy; empty when it has no dated instalment.
QString getDateLimiteFrais(int IdFrais);
