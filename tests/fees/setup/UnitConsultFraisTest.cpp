/*
 * Drives the fee-catalogue consultation form against the year database: DBGrid1 lists the fees and
 * DBGrid2 the instalments of the fee selected there, with the first row selected once
 * OuvrirListeFrais has loaded the list. BitBtn1 opens the creation dialog, BitBtn4 the label and
 * priority dialog, and BitBtn2 deletes the selected fee. Dialogs are driven by whenDialogOpens
 * hooks registered before the click, and messages are answered through the fixture. Each test
 * checks both the grids and the stored rows, so a change on either side shows up.
 */
#include "fees/setup/FeeSetupFixture.h"

#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupGrid.h"
#include "fees/setup/UnitConsultFrais.h"
#include "fees/setup/UniteModifLibelleFrais.h"
#include "fees/setup/UnitFraisScolarite.h"

#include <QCoreApplication>
#include <functional>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ConsultFraisFormTest : public FeeSetupFixture {
protected:
    // Reads one column's text across every row of a grid; each cell of that column is expected to
    // hold an item.
    QStringList column(const TFeeSetupGrid* grid, int column)
    {
        QStringList texts;
        for (int row = 0; row < grid->rowCount(); ++row)
            texts.append(grid->item(row, column)->text());
        return texts;
    }
};

TEST_F(ConsultFraisFormTest, ListsFeesByPriorityWithTheSelectedFeesInstalments)
{
    // Priorities 1, 2 and 2 give the order Inscription, APEE, Pension checked below, so fees of
    // equal priority are not listed in insertion order; here Pension's listed amount is the sum of
    // its instalments, 30,000 + 20,000 + 10,000 = 60,000.
    addFee("Pension", {30000, 20000, 10000}, 2);
    addFee("Inscription", {10000}, 1);
    addFee("APEE", {5000}, 2);
    TFormConsultFrais form(session.Login);
    form.OuvrirListeFrais();

    EXPECT_EQ(column(form.DBGrid1, 0), (QStringList{"Inscription", "APEE", "Pension"}));
    EXPECT_EQ(column(form.DBGrid1, 1), (QStringList{"10 000,00", "5 000,00", "60 000,00"}));
    // Before any selection the instalment grid already shows the first listed fee, Inscription.
    EXPECT_EQ(column(form.DBGrid2, 1), (QStringList{"10 000,00"}));

    // Row 2 is Pension; selecting it refreshes DBGrid2 with its three instalments in their stored
    // order.
    form.DBGrid1->SelectRecord(2);
    EXPECT_EQ(column(form.DBGrid2, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(form.DBGrid2, 1), (QStringList{"30 000,00", "20 000,00", "10 000,00"}));
    EXPECT_EQ(column(form.DBGrid2, 2), (QStringList{"15/10/2011", "15/11/2011", "15/12/2011"}));
}

TEST_F(ConsultFraisFormTest, NewFeesAreListedWhenTheCreationFormCloses)
{
    // The creation dialog's title begins with the application name, so the name is fixed here to
    // make the title comparable.
    QCoreApplication::setApplicationName("ORVANE");
    TFormConsultFrais form(session.Login);
    form.OuvrirListeFrais();
    EXPECT_EQ(form.DBGrid2->rowCount(), 0);
    // The hook saves two fees in one opening of the dialog, because the dialog stays open and
    // clears itself after each save; the list must reload once it closes.
    whenDialogOpens([](QDialog& shown) {
        auto& creation = static_cast<TFormFraisScolarite&>(shown);
        for (const QString& libelle : QStringList{"Inscription", "Tenue"}) {
            creation.EditLibelle->setText(libelle);
            creation.JvValidateEditMontant->setText("12500.50");
            creation.BitBtnEnregistrer->click();
        }
    });
    form.BitBtn1->click();

    EXPECT_EQ(dialogTitles, (QStringList{"ORVANE - Enregistrer de nouveaux frais"}));
    EXPECT_EQ(column(form.DBGrid1, 0), (QStringList{"Inscription", "Tenue"}));
    // Only the first fee's single 12,500.50 instalment shows, since the first row is selected
    // after the reload.
    EXPECT_EQ(column(form.DBGrid2, 1), (QStringList{"12 500,50"}));
}

TEST_F(ConsultFraisFormTest, LabelAndPriorityChangeButNeverToAnotherFeesLabel)
{
    const Fee pension = addFee("Pension", {30000}, 2);
    addFee("Inscription", {10000}, 1);
    TFormConsultFrais form(session.Login);
    form.OuvrirListeFrais();
    form.DBGrid1->SelectRecord(1);

    // A label that differs from another fee's only by case and surrounding blanks is refused and
    // the dialog stays open; the fee's own label, padded, is accepted and stored trimmed, with
    // priority 0.
    whenDialogOpens([](QDialog& shown) {
        auto& dialog = static_cast<TModifLibelleFrais&>(shown);
        EXPECT_EQ(dialog.EditLibelle->text(), "Pension");
        EXPECT_EQ(dialog.JvValidateEditPriorite->text(), "2");
        dialog.EditLibelle->setText(" inscription ");
        dialog.BitBtn1->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.EditLibelle->setText("  Pension  ");  // its own label
        dialog.JvValidateEditPriorite->setText("0");
        dialog.BitBtn1->click();
    });
    form.BitBtn4->click();

    EXPECT_EQ(messageTexts(),
              (QStringList{"Il existe déjà un frais avec ce libellé. \r\nBien vouloir modifier le libellé saisie."}));
    const SqlResult changed = year("SELECT libelle, priorite, montant FROM frais WHERE id = ?", {pension.id});
    EXPECT_EQ(changed.text("libelle"), "Pension");
    EXPECT_EQ(changed.text("priorite"), "0");
    // A label or priority change leaves the amount untouched and writes no journal entry; priority
    // 0 now puts Pension ahead of Inscription.
    EXPECT_EQ(money(changed.value("montant")), "30000.00");
    EXPECT_EQ(column(form.DBGrid1, 0), (QStringList{"Pension", "Inscription"}));
    EXPECT_TRUE(journalLabels().isEmpty());
}

TEST_F(ConsultFraisFormTest, AFeeNamedByAnyLevelLinkCannotBeDeleted)
{
    addLevel("6E");
    const Fee pension = addFee("Pension", {30000});
    // The link made with the extra "A" argument still blocks the deletion, before any confirmation
    // is asked.
    link(pension, "6E", "A");
    TFormConsultFrais form(session.Login);
    form.OuvrirListeFrais();
    form.BitBtn2->click();

    EXPECT_EQ(messageTexts(), (QStringList{"Ce frais est associé à un niveau.\r\n"
                                           "Veuillez d'abord modifier le paramètrage des frais par niveau"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais"), 1);

    // With the link gone the confirmation is asked, and answering No must leave the fee in place.
    year("DELETE FROM frais_niveau");
    messages.clear();
    confirmAnswer = MessageAnswer::No;
    form.BitBtn2->click();
    EXPECT_EQ(messageTexts(), (QStringList{"Etes-vous certain de vouloir supprimer ce frais?"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM frais"), 1);
}

// The fixture's own connection plays a second workstation that gives the fee
// to a level, or to students, while this one asks to confirm its deletion.
TEST_F(ConsultFraisFormTest, AFeeGivenAwayFromAnotherDeskWhileConfirmingItsDeletionStays)
{
    addLevel("6E");
    addClass("6A", "6E");
    addStudent("E1", "6A");
    addStudent("E2", "6A");
    const Fee pension = addFee("Pension", {30000, 20000});
    // Two cases: a level link plus students owing the fee, and one student owing it with no level
    // link; both are refused with the level wording.
    const std::function<void()> givenAway[] = {
        [&] {
            link(pension, "6E");
            owe("E1", pension);
            owe("E2", pension);
        },
        [&] { owe("E1", pension); },
    };
    for (const auto& giveAway : givenAway) {
        year("DELETE FROM frais_niveau");
        year("DELETE FROM tranche_eleve");
        messages.clear();
        // Only the Yes/No confirmation runs giveAway, so the other desk acts between the question
        // and the deletion, which must therefore check again after the answer.
        MessageDialogs::SetAnswerer([&](const MessageRequest& request) {
            messages.append(request);
            if (request.buttons != MessageButtons::YesNo)
                return MessageAnswer::Ok;
            giveAway();
            return MessageAnswer::Yes;
        });
        TFormConsultFrais form(session.Login);
        form.OuvrirListeFrais();
        form.BitBtn2->click();

        EXPECT_EQ(messageTexts(), (QStringList{"Etes-vous certain de vouloir supprimer ce frais?",
                                               "Ce frais est associé à un niveau.\r\n"
                                               "Veuillez d'abord modifier le paramètrage des frais par niveau"}));
        // The fee and both its instalments remain, no link or student row points at a missing fee
        // or instalment, and the refusal leaves no transaction open.
        EXPECT_EQ(count("SELECT COUNT(*) FROM frais"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tranche"), 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM frais_niveau FN LEFT JOIN frais F ON F.id = FN.id_frais "
                        "WHERE F.id IS NULL"),
                  0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tranche_eleve TE LEFT JOIN tranche T ON T.id = TE.id_tranche "
                        "WHERE T.id IS NULL"),
                  0);
        EXPECT_FALSE(dataModule->InTransaction());
    }
}

TEST_F(ConsultFraisFormTest, DeletingAFeeDeletesItsInstalmentsAndGrants)
{
    const Fee pension = addFee("Pension", {30000, 20000});
    const Fee tenue = addFee("Tenue", {8000});
    addUser("caisse", "Caisse");
    year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, 'caisse'), (?, 'caisse')",
         {pension.id, tenue.id});
    TFormConsultFrais form(session.Login);
    form.OuvrirListeFrais();
    // The fixture's default answer lets the deletion go through on Pension, the row selected when
    // the list opens.
    form.BitBtn2->click();

    EXPECT_EQ(count("SELECT COUNT(*) FROM frais WHERE id = ?", {pension.id}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche WHERE id_frais = ?", {pension.id}), 0);
    // Grants in auth_frais go with the fee, while Tenue keeps its instalment and its grant.
    EXPECT_EQ(count("SELECT COUNT(*) FROM auth_frais WHERE id_frais = ?", {pension.id}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tranche WHERE id_frais = ?", {tenue.id}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM auth_frais"), 1);
    EXPECT_EQ(column(form.DBGrid1, 0), (QStringList{"Tenue"}));
    EXPECT_EQ(column(form.DBGrid2, 1), (QStringList{"8 000,00"}));
}

TEST_F(ConsultFraisFormTest, AnEmptyCatalogueIgnoresModifyAndDelete)
{
    // With no fee listed, modify and delete do nothing: no message and no dialog.
    TFormConsultFrais form(session.Login);
    form.OuvrirListeFrais();
    form.BitBtn4->click();
    form.BitBtn2->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(dialogsOpened.isEmpty());
}

} // namespace
