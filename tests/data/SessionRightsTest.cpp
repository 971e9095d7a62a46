#include "fees/payments/PaymentFixture.h"

#include "data/writes/DeleteStudents.h"
#include "data/SessionRights.h"
#include "data/writes/SaveCall.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/engine/VersementParGroupe.h"
#include "students/record/ModificationEleve.h"
#include "support/RefusalOf.h"
#include "support/RowHolder.h"
#include "support/ShortWaits.h"
#include "support/WriteFixtures.h"

#include <functional>

namespace {

// The administrator changes a user's account at his own desk (the fixture's
// connection) while that user's window is open; the user's next save reads
// the account as stored now and is refused, nothing written.
class SessionRightsTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addStudent("E001", "ABENA");
        pension = addFee("Pension", "60000", 1, {"30000", "30000"});
        tenue = addFee("Tenue", "10000", 2, {"10000"});
        owe("E001", pension);
        owe("E001", tenue);
        restoreAccount();
        receipt = pay(request("E001", 5000, ids({pension, tenue}))).numero;
    }

    // The cashier active, holding every right and fee the saves below check.
    void restoreAccount()
    {
        year("UPDATE utilisateur SET etat = '1'");
        year("DELETE FROM droits");
        grantRights(Cashier, {SessionRights::Payment, SessionRights::Cancellation, SessionRights::StudentEdit,
                              SessionRights::StudentDeletion});
        year("INSERT IGNORE INTO auth_frais (id_frais, login_utilisateur) VALUES (?, ?)", {tenue.id, Cashier});
    }

    // Receipts, their states, the student's name and the journal: what any of
    // the saves below would change.
    QString stored()
    {
        return year("SELECT CONCAT((SELECT GROUP_CONCAT(numero, etat ORDER BY numero) FROM recu), '|', "
                    "(SELECT COUNT(*) FROM journal), '|', "
                    "(SELECT GROUP_CONCAT(nom) FROM personne P INNER JOIN eleve E ON E.mat = P.mat))")
            .value(0, 0)
            .toString();
    }

    Fee pension;
    Fee tenue;
    QString receipt;
};

TEST_F(SessionRightsTest, ARightWithdrawnOrAnAccountDeactivatedSinceLoginStopsTheNextSave)
{
    const auto payment = [&] { RecordPaymentInTransaction(request("E001", 60000, ids({pension, tenue}))); };
    const auto cancellation = [&] { SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, receipt, Cashier); }); };
    const auto edit = [&] {
        ModificationEleve eleve;
        eleve.Matricule = "E001";
        eleve.Nom = "ABENA-MBALLA";
        eleve.Enregistrer(Cashier, "Modification");
    };
    const auto deletion = [&] { DeleteStudents(Cashier, WriteFixtures::StudentsAsListed({"E001"})); };
    // The group payment form read its members and their fees when it opened.
    const int groupe = year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('Fratrie')").lastInsertId.toInt();
    year("UPDATE eleve SET id_groupeeleve = ?", {groupe});
    GroupPaymentRequest group;
    group.annee = Year;
    group.login = Cashier;
    group.members = LoadGroupMembers(groupe, Cashier).members;
    group.idGroupe = groupe;
    group.montant = 6000000;
    ASSERT_EQ(group.members.size(), 1);
    const auto groupPayment = [&] { RecordGroupPayment(group); };
    const QString deletionPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");
    struct Case {
        const char* change;
        QString sql;  // the administrator's change
        std::function<void()> save;
        QString message;
    };
    const QList<Case> cases{
        {"a fee withdrawn from the cashier", "DELETE FROM auth_frais WHERE id_frais = " + QString::number(tenue.id),
         payment, SessionRights::FeeWithdrawn},
        {"a fee withdrawn from the cashier, a group payment",
         "DELETE FROM auth_frais WHERE id_frais = " + QString::number(tenue.id), groupPayment,
         SessionRights::FeeWithdrawn},
        {"the payment right withdrawn", "DELETE FROM droits WHERE droit = 'VERSEMENT_AJOUT'", payment,
         SessionRights::RightWithdrawn},
        {"the account deactivated, a payment", "UPDATE utilisateur SET etat = '0'", payment,
         SessionRights::AccountDeactivated},
        {"the cancellation right withdrawn", "DELETE FROM droits WHERE droit = 'VERSEMENT_ANNULE'", cancellation,
         SessionRights::RightWithdrawn},
        {"the account deactivated, a cancellation", "UPDATE utilisateur SET etat = '0'", cancellation,
         SessionRights::AccountDeactivated},
        {"the account deactivated, a student edit", "UPDATE utilisateur SET etat = '0'", edit,
         SessionRights::AccountDeactivated},
        {"the edit right withdrawn", "DELETE FROM droits WHERE droit = 'ELEVE_MODIFICATION'", edit,
         SessionRights::RightWithdrawn},
        {"the deletion right withdrawn", "DELETE FROM droits WHERE droit = 'ELEVE_SUPPRESSION'", deletion,
         deletionPrefix + SessionRights::RightWithdrawn},
    };
    const QString before = stored();
    ASSERT_EQ(before, receipt + "V|1|ABENA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        year(c.sql);
        EXPECT_EQ(RefusalOf(c.save), c.message);
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(dataModule->InTransaction());
        restoreAccount();
    }
}

// The account's row and the rows of the fees it collects are held by the
// save that read them, in share mode: a desk changing one of them, its write
// not yet committed, makes the save wait (and the save, whose wait runs out,
// writes nothing), as a save that holds them makes the change wait.
TEST_F(SessionRightsTest, ASaveWaitsForTheAccountOrAFeeItCollectsHeldByAnotherDesk)
{
    const ShortWaits waits({.lockWait = 1});
    Connect(*dataModule);
    const auto payment = [&] { RecordPaymentInTransaction(request("E001", 60000, ids({pension, tenue}))); };
    const auto cancellation = [&] { SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, receipt, Cashier); }); };
    const QString account = "UPDATE utilisateur SET etat = '0' WHERE login = ?";
    const struct {
        const char* held;
        QString sql;
        QVariantList values;
        std::function<void()> save;
    } cases[] = {
        {"the account, a payment", account, {Cashier}, payment},
        {"a fee it collects, a payment",
         "DELETE FROM auth_frais WHERE login_utilisateur = ? AND id_frais = ?",
         {Cashier, tenue.id},
         payment},
        {"the account, a cancellation", account, {Cashier}, cancellation},
    };
    const QString before = stored();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        RowHolder otherDesk(c.sql, c.values, std::chrono::minutes(2));
        try {
            c.save();
            ADD_FAILURE() << "the save went through a row being changed";
        } catch (const AppError& error) {
            EXPECT_EQ(error.serverCode(), 1205) << error.message().toStdString();
        }
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(dataModule->InTransaction());
    }
}

} // namespace
