#pragma once

#include "data/SessionRights.h"
#include "data/writes/SaveCall.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QList>
#include <QString>
#include <QStringList>

// A school of one section, one level (6E) and its classes, with the fees,
// instalments, students and grants the payment cases need.
class PaymentFixture : public DatabaseTest {
protected:
    static inline const QString Cashier = QStringLiteral("caisse1");

    void SetUp() override
    {
        DatabaseTest::SetUp();
        year("INSERT INTO section (id, code, libelle) VALUES (1, 'FR', 'Francophone')");
        addLevel(QStringLiteral("6E"));
        addClass(QStringLiteral("6EA"), QStringLiteral("6E"));
        year("INSERT INTO utilisateur (login, pass, nom) VALUES (?, SHA1('x'), 'Caissier Un')", {Cashier});
        grantRights(Cashier, {SessionRights::Payment, SessionRights::Cancellation});
    }

    // "numero matricule amount" of the valid receipts, by number, but the
    // one numbered except.
    QStringList validReceipts(const QString& except = QString())
    {
        const SqlResult rows = year("SELECT numero, mat_eleve, montant_du_versement FROM recu "
                                    "WHERE numero <> ? AND etat = 'V' ORDER BY numero",
                                    {except.isNull() ? QString("") : except});
        QStringList list;
        for (int i = 0; i < rows.size(); ++i)
            list.append(rows.text(i, "numero") + " " + rows.text(i, "mat_eleve") + " "
                        + rows.text(i, "montant_du_versement"));
        return list;
    }

    void addLevel(const QString& code)
    {
        year("INSERT INTO niveau (code, nom, ordre, id_section) VALUES (?, ?, 1, 1)", {code, code});
    }
    void addClass(const QString& code, const QString& niveau)
    {
        year("INSERT INTO classe (code, lib, niv) VALUES (?, ?, ?)", {code, code + " lib", niveau});
    }
    void addBank(int id, const QString& nom)
    {
        year("INSERT INTO banque (id, nom) VALUES (?, ?)", {id, nom});
    }
    void addStudent(const QString& mat, const QString& nom, const QString& classe = "6EA",
                    const QString& exclu = "0")
    {
        year("INSERT INTO personne (mat, nom, pnom, typ) VALUES (?, ?, 'Jean', 'élève')", {mat, nom});
        year("INSERT INTO eleve (mat, idclasse, exclu) VALUES (?, ?, ?)", {mat, classe, exclu});
    }

    struct Fee {
        int id = 0;
        int link = 0;            // its frais_niveau row for 6E
        QList<int> tranches;     // its standard instalments, in order
    };

    // A fee of the catalogue with its instalments (orders 1..n), linked to 6E,
    // and collectable by the cashier.
    Fee addFee(const QString& libelle, const QString& montant, int priorite, const QStringList& instalments,
               const QString& niveau = "6E")
    {
        Fee fee;
        fee.id = year("INSERT INTO frais (libelle, montant, priorite) VALUES (?, ?, ?)",
                      {libelle, montant, priorite})
                     .lastInsertId.toInt();
        for (int i = 0; i < instalments.size(); ++i)
            fee.tranches.append(year("INSERT INTO tranche (id_frais, ordre, montant, date_limite_payement) "
                                     "VALUES (?, ?, ?, ?)",
                                     {fee.id, i + 1, instalments[i], QDate(2011, 10 + i, 15)})
                                    .lastInsertId.toInt());
        fee.link = year("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (?, ?)", {fee.id, niveau})
                       .lastInsertId.toInt();
        year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, ?)", {fee.id, Cashier});
        return fee;
    }

    // The balance tests' catalogue for 6E: a mandatory inscription with cents,
    // a pension of two instalments and an optional canteen.
    void addInscriptionPensionCanteen(Fee& inscription, Fee& pension, Fee& cantine)
    {
        inscription = addFee("Inscription", "10000.50", 1, {"10000.50"});
        pension = addFee("Pension", "45000", 2, {"20000", "25000"});
        cantine = addFee("Cantine", "3000", 3, {"1000", "2000"});
        year("UPDATE frais_niveau SET optionnel = '1' WHERE id = ?", {cantine.link});
    }

    // The student's rows of a fee; amounts given override the standard ones
    // (a reduction already taken off), in instalment order.
    QList<int> owe(const QString& mat, const Fee& fee, const QStringList& amounts = {})
    {
        QList<int> rows;
        for (int i = 0; i < fee.tranches.size(); ++i) {
            const QString sql = amounts.isEmpty()
                                    ? "INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) "
                                      "SELECT ?, id, montant FROM tranche WHERE id = ?"
                                    : "INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant) "
                                      "SELECT ?, id, ? FROM tranche WHERE id = ?";
            rows.append((amounts.isEmpty() ? year(sql, {mat, fee.tranches[i]})
                                           : year(sql, {mat, amounts[i], fee.tranches[i]}))
                            .lastInsertId.toInt());
        }
        return rows;
    }

    static QString ids(const QList<Fee>& fees)
    {
        QStringList list;
        for (const Fee& fee : fees)
            list.append(QString::number(fee.id));
        return list.join(", ");
    }

    PaymentRequest request(const QString& mat, double montant, const QString& listeIdFrais) const
    {
        PaymentRequest r;
        r.annee = Year;
        r.matricule = mat;
        r.login = Cashier;
        r.listeIdFrais = listeIdFrais;
        r.montant = montant;
        // His fees as a form opened now would show them.
        r.feesShown = FeesAsShown::Read(mat, ParseFeeIdList(listeIdFrais));
        return r;
    }

    // One payment as the payment form saves it: committed, or rolled back and
    // raised on failure.
    PaymentReceipt pay(const PaymentRequest& r) { return RecordPaymentInTransaction(r); }

    // The message a failing payment raises (empty when it succeeds).
    QString refusal(const PaymentRequest& r)
    {
        try {
            pay(r);
        } catch (const AppError& error) {
            return error.message();
        }
        return {};
    }

    // "id_tranche_eleve:amount" of a receipt's allocation rows, in row order.
    QStringList allocation(const QString& numero)
    {
        const SqlResult rows = year("SELECT id_tranche_eleve, montant FROM versement WHERE numero_recu = ? "
                                    "ORDER BY id",
                                    {numero});
        QStringList list;
        for (int i = 0; i < rows.size(); ++i)
            list.append(rows.text(i, "id_tranche_eleve") + ":" + rows.text(i, "montant"));
        return list;
    }

    // "link|reduction|already|this|balance" of a receipt's fee lines, in row order.
    QStringList lines(const QString& numero)
    {
        const SqlResult rows = year("SELECT id_frais_niveau, reduction, montant_deja_verse, "
                                    "montant_du_versement, solde FROM recu_frais WHERE numero_recu = ? "
                                    "ORDER BY id",
                                    {numero});
        QStringList list;
        for (int i = 0; i < rows.size(); ++i)
            list.append(QStringList{rows.text(i, "id_frais_niveau"), rows.text(i, "reduction"),
                                    rows.text(i, "montant_deja_verse"), rows.text(i, "montant_du_versement"),
                                    rows.text(i, "solde")}
                            .join("|"));
        return list;
    }

    QString standing(const QString& mat)
    {
        const SqlResult row = year("SELECT en_regle, montant_verse FROM eleve WHERE mat = ?", {mat});
        return row.text("en_regle") + "|" + row.text("montant_verse");
    }
};
