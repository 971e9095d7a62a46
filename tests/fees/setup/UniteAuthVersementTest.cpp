#include "data/SessionRights.h"
#include "fees/setup/FeeSetupFixture.h"

#include "data/entities/UniteCFrais.h"
#include "fees/setup/AuthVersement.h"
#include "fees/setup/UniteAuthVersement.h"
#include "data/RuleRefusal.h"
#include "fees/payments/engine/DoubleAuthentication.h"
#include "platform/sql/AppError.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class AuthVersementFormTest : public FeeSetupFixture {
protected:
    void SetUp() override
    {
        FeeSetupFixture::SetUp();
        addUser("caisse1", "Ateba");
        addUser("caisse2", "Bella");
        addUser("ancien", "Abega", "0");  // suspended: not listed
        // The saver: active, holding "Création des utilisateurs".
        grantRights(session.Login, {"USR_CREATION"});
        pension = addFee("Pension", {30000});
        tenue = addFee("Tenue", {8000});
        cantine = addFee("Cantine", {5000});
    }

    // The fees listed for the selected user, each "label:1" when ticked.
    QStringList listed(const TFormAuthVersement& form)
    {
        QStringList items;
        for (int row = 0; row < form.CheckListBoxFrais->count(); ++row) {
            const QListWidgetItem* item = form.CheckListBoxFrais->item(row);
            items.append(item->text() + (item->checkState() == Qt::Checked ? ":1" : ":0"));
        }
        return items;
    }
    void selectUser(TFormAuthVersement& form, const QString& nom)
    {
        form.ComboBoxUtilisateur->setCurrentIndex(form.ComboBoxUtilisateur->findText(nom));
        form.ComboBoxUtilisateurChange();
    }
    void tick(TFormAuthVersement& form, const QString& libelle, bool ticked)
    {
        for (int row = 0; row < form.CheckListBoxFrais->count(); ++row) {
            QListWidgetItem* item = form.CheckListBoxFrais->item(row);
            if (item->text() == libelle)
                item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
    QStringList grants()
    {
        QStringList rows;
        const SqlResult stored = year("SELECT A.login_utilisateur, F.libelle FROM auth_frais A "
                                      "INNER JOIN frais F ON F.id = A.id_frais ORDER BY 1, 2");
        for (int row = 0; row < stored.size(); ++row)
            rows.append(stored.text(row, "login_utilisateur") + " " + stored.text(row, "libelle"));
        return rows;
    }

    // Who journalled what, oldest first.
    QStringList journalLines()
    {
        QStringList lines;
        const SqlResult rows = year("SELECT utilisateur, libelle FROM journal ORDER BY numero");
        for (int row = 0; row < rows.size(); ++row)
            lines.append(rows.text(row, "utilisateur") + " | " + rows.text(row, "libelle"));
        return lines;
    }

    Fee pension, tenue, cantine;
};

TEST_F(AuthVersementFormTest, WithoutAnyGrantNothingShowsTickedAndTheFormShowsWhatThePaymentGoesBy)
{
    // A new school: a student owes the pension, and nobody holds a grant yet.
    addLevel("6E");
    addClass("6A", "6E");
    addStudent("E001", "6A");
    owe("E001", pension);

    // The form used to show every fee ticked here while the payment refused
    // them all: it shows what is stored, nothing.
    auto form = TFormAuthVersement::Prepare(session, nullptr);
    EXPECT_EQ(form->ComboBoxUtilisateur->count(), 3); // the two cashiers and the saver
    EXPECT_EQ(form->ComboBoxUtilisateur->currentText(), "Ateba");
    EXPECT_EQ(listed(*form), (QStringList{"Pension:0", "Tenue:0", "Cantine:0"}));
    EXPECT_TRUE(TCFrais::GetFraisToPay("caisse1", "E001").isEmpty());

    // Saved untouched, it stores nothing; ticked and saved, the payment follows.
    form->ButtonEnregistrer->click();
    EXPECT_EQ(grants(), QStringList());
    tick(*form, "Pension", true);
    form->ButtonEnregistrer->click();
    EXPECT_EQ(grants(), (QStringList{"caisse1 Pension"}));
    const QList<TCFrais> payable = TCFrais::GetFraisToPay("caisse1", "E001");
    ASSERT_EQ(payable.size(), 1);
    EXPECT_EQ(payable[0].GetId(), pension.id);
    EXPECT_TRUE(TCFrais::GetFraisToPay("caisse2", "E001").isEmpty());

    selectUser(*form, "Bella");
    EXPECT_EQ(listed(*form), (QStringList{"Pension:0", "Tenue:0", "Cantine:0"}));
    selectUser(*form, "Ateba");
    EXPECT_EQ(listed(*form), (QStringList{"Pension:1", "Tenue:0", "Cantine:0"}));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(journalLabels(), (QStringList{"Frais autorisés à caisse1 : Pension"}));
}

TEST_F(AuthVersementFormTest, SavingReplacesOnlyTheSelectedUsersGrants)
{
    AuthVersement::Enregistrer("caisse1", {pension.id, tenue.id}, session.Login);
    AuthVersement::Enregistrer("caisse2", {cantine.id}, session.Login);
    auto form = TFormAuthVersement::Prepare(session, nullptr);
    EXPECT_EQ(listed(*form), (QStringList{"Pension:1", "Tenue:1", "Cantine:0"}));

    tick(*form, "Pension", false);
    tick(*form, "Cantine", true);
    form->ButtonEnregistrer->click();
    EXPECT_EQ(grants(), (QStringList{"caisse1 Cantine", "caisse1 Tenue", "caisse2 Cantine"}));
    EXPECT_EQ(listed(*form), (QStringList{"Pension:0", "Tenue:1", "Cantine:1"}));

    // Nothing ticked: he may collect nothing.
    tick(*form, "Tenue", false);
    tick(*form, "Cantine", false);
    form->ButtonEnregistrer->click();
    EXPECT_EQ(grants(), (QStringList{"caisse2 Cantine"}));
}

// Holding "Création des utilisateurs" alone, nobody takes the fees of a
// cashier holding a right he lacks (the cashier could collect nothing
// afterwards), nor sets anyone's once his own account is suspended.
TEST_F(AuthVersementFormTest, FeesAreSetOnlyOnAccountsHoldingNoRightTheSaverLacks)
{
    AuthVersement::Enregistrer("caisse1", {pension.id, tenue.id}, session.Login);
    grantRights("caisse1", {"VERSEMENT_AJOUT"});
    auto form = TFormAuthVersement::Prepare(session, nullptr);
    tick(*form, "Pension", false);
    tick(*form, "Tenue", false);
    form->ButtonEnregistrer->click();
    EXPECT_TRUE(lastMessage().contains("L'utilisateur caisse1 détient des droits que vous n'avez pas ("))
        << lastMessage().toStdString();

    year("UPDATE utilisateur SET etat = '0' WHERE login = ?", {session.Login});
    selectUser(*form, "Bella");
    tick(*form, "Cantine", true);
    form->ButtonEnregistrer->click();
    EXPECT_TRUE(lastMessage().endsWith(SessionRights::AccountDeactivated))
        << lastMessage().toStdString();
    EXPECT_EQ(grants(), (QStringList{"caisse1 Pension", "caisse1 Tenue"}));
    EXPECT_FALSE(dataModule->InTransaction());
}

TEST_F(AuthVersementFormTest, AFailedSaveKeepsTheFormerGrants)
{
    AuthVersement::Enregistrer("caisse1", {pension.id}, session.Login);
    // The grants of a fee are unique: the second insert fails after the delete.
    EXPECT_THROW(AuthVersement::Enregistrer("caisse1", {tenue.id, tenue.id}, session.Login), AppError);
    EXPECT_EQ(grants(), (QStringList{"caisse1 Pension"}));
    EXPECT_FALSE(dataModule->InTransaction());
}

TEST_F(AuthVersementFormTest, NoUserNoSave)
{
    year("UPDATE utilisateur SET etat = '0'");
    auto form = TFormAuthVersement::Prepare(session, nullptr);
    EXPECT_EQ(form->CheckListBoxFrais->count(), 0);
    form->ButtonEnregistrer->click();
    EXPECT_EQ(messageTexts(), (QStringList{"Vous devez sélectionner un utilisateur."}));
    EXPECT_EQ(messages.last().kind, MessageKind::Warning);
}

// The fixture's own connection plays another desk changing the same cashier's
// grants while the form is open.
TEST_F(AuthVersementFormTest, ASaveOverAnotherDesksChangeIsRefusedThenKeepsBothChanges)
{
    auto form = TFormAuthVersement::Prepare(session, nullptr);
    selectUser(*form, "Ateba");
    tick(*form, "Tenue", true);
    year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, 'caisse1')", {cantine.id});
    form->ButtonEnregistrer->click();

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Warning);
    EXPECT_TRUE(messages[0].text.startsWith("Un autre poste a modifié les frais de cet utilisateur"));
    EXPECT_EQ(grants(), (QStringList{"caisse1 Cantine"}));
    EXPECT_EQ(listed(*form), (QStringList{"Pension:0", "Tenue:1", "Cantine:1"}));

    messages.clear();
    form->ButtonEnregistrer->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(grants(), (QStringList{"caisse1 Cantine", "caisse1 Tenue"}));
}

// Nobody widens his own authorisations alone: the bursar, who manages the
// users, may not collect the canteen; ticking it for himself asks the
// passwords of the two users designated for cancellations. Withdrawing from
// his own is free, the same grant made by another account is stored, and
// every change is journalled.
TEST_F(AuthVersementFormTest, AClerkAddsAFeeToHisOwnOnlyWithASecondPersonAndEveryChangeIsJournalled)
{
    year("INSERT INTO parametres (nom, valeur_text, description, type_param) VALUES (?, 'caisse1', '', 'CH'), "
         "(?, 'caisse2', '', 'CH')",
         {DoubleAuthentication::User1Key, DoubleAuthentication::User2Key});
    grantRights("directeur", {"USR_CREATION", "PARAMETRE_FRAIS_PAR_NIVEAU", "PARAMETRE_FRAIS_PAR_ELEVE",
                              "REDUCTION_FRAIS_PAR_ELEVE", "CREATION_DES_FRAIS_EXIGIBLES"});
    AuthVersement::Enregistrer(session.Login, {pension.id}, "directeur");

    auto form = TFormAuthVersement::Prepare(session, nullptr);
    selectUser(*form, session.Login);
    EXPECT_EQ(listed(*form), (QStringList{"Pension:1", "Tenue:0", "Cantine:0"}));
    tick(*form, "Cantine", true);
    ModalDriver driver;
    const auto passwords = [](const QString& first, const QString& second) {
        return [first, second](QDialog* dialog) {
            Child<QLineEdit>(dialog, "EditPassUser1")->setText(first);
            Child<QLineEdit>(dialog, "EditPassUser2")->setText(second);
            Child<QPushButton>(dialog, "BitBtn1")->click();
        };
    };
    // Closed, or only one of the two passwords right: refused, nothing written.
    driver.then([](QDialog* dialog) { Child<QPushButton>(dialog, "BitBtn2")->click(); });
    form->ButtonEnregistrer->click();
    driver.then(passwords("x", "faux"));
    form->ButtonEnregistrer->click();
    EXPECT_EQ(messageTexts(), QStringList(2, AuthVersement::OwnWideningRefused));
    EXPECT_EQ(messages.last().kind, MessageKind::Warning);
    EXPECT_EQ(grants(), (QStringList{"econome Pension"}));
    // The save itself refuses it, whatever the form let through.
    EXPECT_THROW(AuthVersement::Enregistrer(session.Login, {pension.id, cantine.id}, session.Login), RuleRefusal);
    EXPECT_EQ(grants(), (QStringList{"econome Pension"}));

    // Both designated users confirm it.
    messages.clear();
    driver.then(passwords("x", "x"));
    form->ButtonEnregistrer->click();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(grants(), (QStringList{"econome Cantine", "econome Pension"}));

    // Withdrawing from his own asks nobody.
    tick(*form, "Pension", false);
    form->ButtonEnregistrer->click();
    EXPECT_EQ(driver.opened, QStringList(3, "FormDoubleAuthentication"));
    EXPECT_EQ(driver.unexpected, 0);
    EXPECT_EQ(grants(), (QStringList{"econome Cantine"}));

    // Another account managing the users gives him what he may not give himself.
    AuthVersement::Enregistrer(session.Login, {cantine.id, tenue.id}, "directeur");
    EXPECT_EQ(grants(), (QStringList{"econome Cantine", "econome Tenue"}));
    EXPECT_EQ(journalLines(), (QStringList{"directeur | Frais autorisés à econome : Pension",
                                           "econome | Frais autorisés à econome (double authentification) : Cantine",
                                           "econome | Frais retirés à econome : Pension",
                                           "directeur | Frais autorisés à econome : Tenue"}));
    EXPECT_FALSE(dataModule->InTransaction());
}

} // namespace
