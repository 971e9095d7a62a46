#include "fees/setup/FeeSetupFixture.h"

#include "forms/FeeNumberEdit.h"
#include "data/RecordAsRead.h"
#include "fees/setup/UniteReduireFais.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "support/UserClosing.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Student E1 of 6E owes Pension (40,000: 30,000 + 10,000) and Tenue (8,000).
// Reasons: Bourse, a rate of 0.25; Fixe, 50,000 off; Petit, 3,000 off.
class ReduireFraisTest : public FeeSetupFixture {
protected:
    void SetUp() override
    {
        FeeSetupFixture::SetUp();
        addLevel("6E");
        addClass("6EA", "6E");
        addStudent("E1", "6EA", "0");
        pension = addFee("Pension", {30000, 10000});
        pensionLink = link(pension, "6E");
        tenue = addFee("Tenue", {8000});
        link(tenue, "6E");
        owe("E1", pension);
        owe("E1", tenue);
        reason("Bourse", "Pourcentage", "0.25");
        reason("Fixe", "Montant variable", "50000");
        reason("Petit", "Montant variable", "3000");
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request);
            shownInTransaction.append(dataModule->InTransaction());
            return MessageAnswer::Ok;
        });
    }

    QList<bool> shownInTransaction; // with each message, whether a transaction was open then

    void reason(const QString& motif, const QString& type, const QString& valeur)
    {
        year("INSERT INTO motif_reduction (motif, typeReduction, valeurReduction) VALUES (?, ?, ?)",
             {motif, type, valeur});
    }

    // The form as the picker opens it.
    std::unique_ptr<TFormReduireFais> openForm()
    {
        auto form = std::make_unique<TFormReduireFais>(session);
        EXPECT_TRUE(form->LoadMotifsReduction());
        form->Matricule = "E1";
        form->NomPrenom = "Nom E1 Jean";
        form->Classe = "6EA -- 6EA lib";
        form->LoadFrais("6E");
        return form;
    }

    // A choice in a list as the user makes it.
    static void pick(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }

    QStringList rowsOf(const Fee& fee)
    {
        QStringList rows;
        const SqlResult stored = year("SELECT TE.montant FROM tranche_eleve TE INNER JOIN tranche T "
                                      "ON T.id = TE.id_tranche WHERE TE.mat_eleve = 'E1' AND T.id_frais = ? "
                                      "ORDER BY T.ordre",
                                      {fee.id});
        for (int row = 0; row < stored.size(); ++row)
            rows.append(money(stored.value(row, "montant")));
        return rows;
    }
    QStringList reductions()
    {
        QStringList rows;
        const SqlResult stored = year("SELECT id_frais, montant, motif FROM reduction_frais ORDER BY id");
        for (int row = 0; row < stored.size(); ++row)
            rows.append(stored.text(row, "id_frais") + " " + money(stored.value(row, "montant")) + " "
                        + stored.text(row, "motif"));
        return rows;
    }

    Fee pension;
    Fee tenue;
    int pensionLink = 0;
};

TEST_F(ReduireFraisTest, TheProposalFollowsTheReasonAndTheFeeAndNeverExceedsTheUnpaidPart)
{
    auto form = openForm();
    EXPECT_EQ(form->ComboBoxFrais->currentText(), "Pension");
    EXPECT_EQ(form->ComboBoxMotifReduction->currentText(), "Bourse");
    EXPECT_EQ(form->JvValidateEditMontant->text(), "40000,00");
    EXPECT_EQ(form->JvValidateEditReduction->text(), "10000,00");
    EXPECT_TRUE(form->JvValidateEditMontant->isReadOnly());

    struct Case {
        QString frais, motif, montant, proposee;
    };
    const QList<Case> cases{
        {"Pension", "Fixe", "40000,00", "40000,00"},  // fixed amount above the unpaid part
        {"Tenue", "Fixe", "8000,00", "8000,00"},      // the fee changes: unpaid part and cap follow
        {"Tenue", "Petit", "8000,00", "3000,00"},
        {"Tenue", "Bourse", "8000,00", "2000,00"},    // the rate applies to the fee now chosen
        {"Pension", "Bourse", "40000,00", "10000,00"},
    };
    for (const Case& c : cases) {
        pick(form->ComboBoxFrais, c.frais);
        pick(form->ComboBoxMotifReduction, c.motif);
        EXPECT_EQ(form->JvValidateEditMontant->text(), c.montant) << c.frais.toStdString() << " " << c.motif.toStdString();
        EXPECT_EQ(form->JvValidateEditReduction->text(), c.proposee)
            << c.frais.toStdString() << " " << c.motif.toStdString();
    }
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
}

// A reduction typed but not saved: every way out of the form asks first, and
// "Non" or Return at the question keeps it; an untouched form closes at once.
TEST_F(ReduireFraisTest, ATypedReductionIsKeptUntilTheUserAgreesToLoseIt)
{
    const auto form = openForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    UserClosing::PressEscape(*form);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.isEmpty());

    form->show();
    form->JvValidateEditReduction->setText("2 500");
    UserClosing::CloseEveryWayAnsweringToKeep(*form, form->BitBtn2, [&](const std::string& how,
                                                                        const QStringList& asked) {
        SCOPED_TRACE(how);
        EXPECT_EQ(asked, QStringList{UnsavedWorkGuard::Question});
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->JvValidateEditReduction->text(), "2 500");
    });
    MessageDialogs::SetAnswerer([](const MessageRequest&) { return MessageAnswer::Yes; });
    UserClosing::Ways(form->BitBtn2).back().close(*form);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(reductions(), QStringList());
}

TEST_F(ReduireFraisTest, AfterPartialPaymentsTheCapIsWhatRemainsOfTheFee)
{
    receipt("00001/12", "E1", pensionLink, pension, 15000);
    receipt("00002/12", "E1", pensionLink, pension, 5000, "A");  // cancelled: not counted
    auto form = openForm();
    pick(form->ComboBoxMotifReduction, "Fixe");
    EXPECT_EQ(form->JvValidateEditMontant->text(), "25000,00");
    EXPECT_EQ(form->JvValidateEditReduction->text(), "25000,00");

    // Refused entries write nothing and leave the form open.
    for (const QString& typed : {QString("25000.01"), QString("")}) {
        messages.clear();
        form->JvValidateEditReduction->setText(typed);
        form->BitBtn1->click();
        ASSERT_EQ(messages.size(), 1) << typed.toStdString();
        EXPECT_EQ(messages.first().kind, MessageKind::Warning);
    }
    EXPECT_EQ(messages.first().text, "Le montant de la réduction n'est pas correct.");
    form->JvValidateEditReduction->setText("25000.01");
    messages.clear();
    form->BitBtn1->click();
    EXPECT_EQ(lastMessage(), "Le montant de la réduction doit être inférieur au montant du Frais.");
    EXPECT_TRUE(reductions().isEmpty());

    // A payment recorded elsewhere after the form opened lowers the cap under the lock.
    receipt("00003/12", "E1", pensionLink, pension, 1000);
    form->JvValidateEditReduction->setText("25000");
    messages.clear();
    form->BitBtn1->click();
    EXPECT_EQ(lastMessage(), "Une erreur est survenue. Opération annulée.\r"
                             "Le montant de la réduction doit être inférieur au montant du Frais.");
    EXPECT_TRUE(reductions().isEmpty());
    EXPECT_EQ(rowsOf(pension), (QStringList{"30000.00", "10000.00"}));
    EXPECT_EQ(form->JvValidateEditMontant->text(), "24000,00");
    EXPECT_FALSE(dataModule->InTransaction());

    // Exactly the unpaid part is accepted.
    form->JvValidateEditReduction->setText("24000");
    form->BitBtn1->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(reductions(), QStringList{QString("%1 24000.00 Fixe").arg(pension.id)});
    EXPECT_EQ(rowsOf(pension), (QStringList{"16000.00", "0.00"}));
}

// Another desk granted him a reduction on the fee after the form opened: his
// is not written over it unseen. He is told why, alone, as a warning; the
// form stays open and its next save compares with what is stored now.
TEST_F(ReduireFraisTest, AReductionGrantedMeanwhileAtAnotherDeskIsToldAndKept)
{
    auto form = openForm();
    year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant, motif) VALUES (?, 'E1', 5000, 'Autre')",
         {pension.id});
    form->BitBtn1->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().text,
              RecordAsRead::ChangedElsewhere(QStringLiteral("la réduction de cet élève sur ce frais")));
    EXPECT_EQ(messages.first().kind, MessageKind::Warning);
    EXPECT_EQ(reductions(), QStringList{QString("%1 5000.00 Autre").arg(pension.id)});
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_FALSE(dataModule->InTransaction());

    form->BitBtn1->click();
    EXPECT_EQ(form->result(), QDialog::Accepted) << lastMessage().toStdString();
}

TEST_F(ReduireFraisTest, ZeroIsPassedOnAndRemovesTheReductionGrantedBefore)
{
    auto form = openForm();
    form->BitBtn1->click();  // Bourse on Pension: 10,000
    ASSERT_EQ(form->result(), QDialog::Accepted) << lastMessage().toStdString();
    // The instalment touched is told once committed, so no box holds the student's row locked.
    EXPECT_EQ(messageTexts(), QStringList{"FRAIS : Pension\r\nMONTANT : 10000\r\nReduction : 10000"});
    EXPECT_EQ(messages.first().kind, MessageKind::Information);
    EXPECT_EQ(shownInTransaction, QList<bool>{false});
    EXPECT_EQ(rowsOf(pension), (QStringList{"30000.00", "0.00"}));
    EXPECT_EQ(reductions(), QStringList{QString("%1 10000.00 Bourse").arg(pension.id)});

    form = openForm();
    EXPECT_EQ(form->JvValidateEditMontant->text(), "40000,00");  // the new reduction replaces the old one
    form->JvValidateEditReduction->setText("0");
    form->BitBtn1->click();
    EXPECT_EQ(form->result(), QDialog::Accepted) << lastMessage().toStdString();
    EXPECT_TRUE(reductions().isEmpty());
    EXPECT_EQ(rowsOf(pension), (QStringList{"30000.00", "10000.00"}));
    EXPECT_TRUE(journalLabels().last().startsWith("Annulation de la réduction sur le frais "));
}

} // namespace
