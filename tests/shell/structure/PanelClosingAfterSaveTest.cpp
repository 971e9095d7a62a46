/*
 * Checks that the level, class, bank and expense-category panels, after saving a new record, close
 * without asking and guard any later typing again. Panel bundles, for one form, lambdas that open
 * it, fill a new record and reach its buttons and typed field, each casting the common
 * TListEditForm back to its concrete type. savedNewRecord opens a panel as its opener would, saves
 * one new record and pumps events, and questionsAsked counts only the unsaved-work question among
 * the captured messages. Each test loops over every panel from panels().
 */
#include "expenses/categoriechrgU.h"
#include "forms/FeeNumberEdit.h"
#include "platform/ui/ResultGrid.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "shell/structure/FormBanque.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UnitManageClasse.h"
#include "shell/structure/UnitManageNiveau.h"
#include "support/UserClosing.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// The level, class, bank and expense-category panels stay open after a new
// record is saved, ready for the next one with some choices kept (a section,
// a level, a ceiling). What they hold then is saved: Fermer and the window's
// close button close at once, and typing afterwards is guarded again.
class PanelClosingAfterSaveTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        // The right is added both to the in-memory session and to the login in the database, while
        // the two management rights go only to the database.
        session.Droits.append(QStringLiteral("NOTE_IMPRESSION"));
        grantRights(session.Login, {QStringLiteral("GESTION_NIVEAUX"), QStringLiteral("GESTION_CLASSES"),
                                    QStringLiteral("NOTE_IMPRESSION")});
        // The language is kept only long enough to tie the section to it.
        const int francais = addLangue("FR", "Français");
        general = addSection("GEN", "Général", francais);
        addNiveau("6E", "Sixième", 1, general);
    }

    static void choose(QComboBox* combo, const QString& text)
    {
        combo->setCurrentIndex(combo->findText(text));
    }

    // One panel: its form opened, its panel filled for a new record, its
    // save and Fermer buttons, the field typed into afterwards, and the
    // table the record goes to.
    struct Panel {
        const char* name;
        std::function<std::unique_ptr<TListEditForm>()> open;
        std::function<void(TListEditForm&, const QString& n)> fillNew;  // n: makes the record new
        std::function<QPushButton*(TListEditForm&)> save;
        std::function<QPushButton*(TListEditForm&)> fermer;
        std::function<QLineEdit*(TListEditForm&)> typed;
        QString table;
    };

    // The list is rebuilt on each call; only the open lambdas capture this, to reach the session.
    QList<Panel> panels()
    {
        return {
            {"level", [this] { return std::make_unique<TFormManageNiveau>(session); },
             [](TListEditForm& form, const QString& n) {
                 // The static_cast holds only because each fill lambda is paired with the open
                 // lambda that creates that same type.
                 auto& levels = static_cast<TFormManageNiveau&>(form);
                 levels.BitBtnNouveau->click();
                 choose(levels.ComboBoxSection, "Général");
                 levels.EditCode->setText("N" + n);
                 levels.EditNom->setText("Niveau " + n);
             },
             [](TListEditForm& form) { return static_cast<TFormManageNiveau&>(form).BitBtnValider; },
             [](TListEditForm& form) { return static_cast<TFormManageNiveau&>(form).BitBtnFermerBas; },
             [](TListEditForm& form) { return static_cast<TFormManageNiveau&>(form).EditNom; }, "niveau"},
            {"class", [this] { return std::make_unique<TFormManageClasse>(session); },
             [](TListEditForm& form, const QString& n) {
                 auto& classes = static_cast<TFormManageClasse&>(form);
                 classes.BitBtn3->click();
                 choose(classes.ComboBoxNiveau, "Sixième");
                 choose(classes.ComboBoxLangue, "Français");
                 classes.EditCode->setText("6E" + n);
                 classes.EditLibelle->setText("Sixième " + n);
             },
             [](TListEditForm& form) { return static_cast<TFormManageClasse&>(form).BitBtn1; },
             [](TListEditForm& form) { return static_cast<TFormManageClasse&>(form).BitBtn8; },
             [](TListEditForm& form) { return static_cast<TFormManageClasse&>(form).EditLibelle; }, "classe"},
            {"bank", [this] { return std::make_unique<TFBanque>(session); },
             [](TListEditForm& form, const QString& n) {
                 auto& banks = static_cast<TFBanque&>(form);
                 banks.BitBtnNouveau->click();
                 banks.EditNom->setText("Banque " + n);
                 banks.EditNumeroCompte->setText("CM00" + n);
             },
             [](TListEditForm& form) { return static_cast<TFBanque&>(form).BitBtnValider; },
             [](TListEditForm& form) { return static_cast<TFBanque&>(form).BitBtnFermerBas; },
             [](TListEditForm& form) { return static_cast<TFBanque&>(form).EditNom; }, "banque"},
            {"expense category",
             [this] {
                 auto form = std::make_unique<Tcategoriechrg>(session);
                 // Only this form is prepared before use; the other three are returned as soon as
                 // they are constructed.
                 form->Prepare();
                 return form;
             },
             [](TListEditForm& form, const QString& n) {
                 auto& categories = static_cast<Tcategoriechrg&>(form);
                 categories.BitBtn1->click();
                 categories.CategorieChargeEdit->setText("Fournitures " + n);
                 // The ceiling is one of the choices the panel keeps for the next record.
                 categories.JvValidateEditPlafondDepense->setText("200000");
             },
             [](TListEditForm& form) { return static_cast<Tcategoriechrg&>(form).BitBtn5; },
             [](TListEditForm& form) { return static_cast<Tcategoriechrg&>(form).BitBtn7; },
             [](TListEditForm& form) { return static_cast<Tcategoriechrg&>(form).CategorieChargeEdit; },
             "catcharge"},
        };
    }

    // The form shown as its opener shows it, the panel filled and saved, and
    // the event loop back in hand as after the click.
    std::unique_ptr<TListEditForm> savedNewRecord(const Panel& panel)
    {
        std::unique_ptr<TListEditForm> form = panel.open();
        // Shown modal and visible, as its opener shows it, so that closing through the window
        // button acts on a real shown window.
        form->setWindowModality(Qt::ApplicationModal);
        form->show();
        // The counter gives each saved record its own code and name: the first call fills "N1" and
        // "Niveau 1", the second "N2", so repeated saves never collide as duplicates.
        panel.fillNew(*form, QString::number(++m_records));
        const int before = count(panel.table);
        panel.save(*form)->click();
        // Lets events queued by the click run before the state is checked, as they would after a
        // real click.
        QCoreApplication::processEvents();
        EXPECT_EQ(count(panel.table), before + 1);
        // Still in edit mode after the save; Fermer and the close button are then acting on a
        // panel that holds only saved values.
        EXPECT_TRUE(form->InEditMode()) << "the panel stays open for the next record";
        return form;
    }

    int questionsAsked() const
    {
        int asked = 0;
        for (const MessageRequest& request : messages)
            asked += request.text == UnsavedWorkGuard::Question ? 1 : 0;
        return asked;
    }

    int general = 0;
    int m_records = 0;
};

TEST_F(PanelClosingAfterSaveTest, FermerAndTheCloseButtonRightAfterASaveCloseAtOnce)
{
    for (const Panel& panel : panels()) {
        SCOPED_TRACE(panel.name);
        // Each panel is saved twice: once to close with Fermer and once to close with the window's
        // button.
        std::unique_ptr<TListEditForm> form = savedNewRecord(panel);
        messages.clear();
        panel.fermer(*form)->click();
        EXPECT_EQ(questionsAsked(), 0);
        EXPECT_FALSE(form->InEditMode());

        // Reassigning the unique_ptr destroys the first form before the second save is checked.
        form = savedNewRecord(panel);
        messages.clear();
        UserClosing::PressCloseButton(*form);
        EXPECT_EQ(questionsAsked(), 0);
        // After the close button the form is hidden rather than only taken out of edit mode.
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(PanelClosingAfterSaveTest, TypingAfterTheSaveIsGuardedAgain)
{
    for (const Panel& panel : panels()) {
        SCOPED_TRACE(panel.name);
        std::unique_ptr<TListEditForm> form = savedNewRecord(panel);
        // Typing after the save makes the panel dirty again, so the question must return.
        panel.typed(*form)->setText("Suivant");
        messages.clear();
        // The queued No answers the question, so the panel must stay in edit mode with the typed
        // text kept.
        answers = {MessageAnswer::No};
        panel.fermer(*form)->click();
        EXPECT_EQ(questionsAsked(), 1);
        EXPECT_TRUE(form->InEditMode());
        EXPECT_EQ(panel.typed(*form)->text(), "Suivant");
    }
}

TEST_F(PanelClosingAfterSaveTest, TheBankPanelIsEmptyForTheNextBank)
{
    TFBanque form(session);
    form.BitBtnNouveau->click();
    form.EditNom->setText("Banque Atlantique");
    form.EditNumeroCompte->setText("CM001");
    form.BitBtnValider->click();
    // After a save of a new bank, both fields are emptied, not only the name.
    EXPECT_EQ(form.EditNom->text(), "");
    EXPECT_EQ(form.EditNumeroCompte->text(), "");

    // Nor does a new bank start from the account of the bank modified before.
    form.BitBtnFermerBas->click();
    ASSERT_TRUE(form.DBGrid1->locate("nom", "Banque Atlantique"));
    form.BitBtnModifier->click();
    // ASSERT so that the last check runs only when the modify panel really loaded the saved
    // account.
    ASSERT_EQ(form.EditNumeroCompte->text(), "CM001");
    form.BitBtnFermerBas->click();
    form.BitBtnNouveau->click();
    EXPECT_EQ(form.EditNumeroCompte->text(), "");
}

} // namespace
