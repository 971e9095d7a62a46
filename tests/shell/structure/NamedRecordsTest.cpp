/*
 * Checks, for each record of the school structure that has a name or a code, that a value made
 * only of blanks is refused with that form's message and that nothing is written. The fixture
 * seeds one language, section, level, series and a cash-desk bank, so the forms find choices to
 * pick. The first table pairs each record with the table it writes to, a lambda that drives its
 * form or check through one save, and the one message expected. The loop compares the row count of
 * that table before and after each save. The second table calls static check functions that return
 * their refusal text directly.
 */
#include "expenses/Charges.h"
#include "expenses/CategoriesCharge.h"
#include "fees/setup/FeeSetupChecks.h"
#include "fees/setup/GestionMotifReduction.h"
#include "forms/FeeNumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "shell/structure/DlgLangue.h"
#include "shell/structure/DlgSection.h"
#include "shell/structure/FormBanque.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UnitCreateNewNiveau.h"
#include "shell/structure/UnitManageClasse.h"
#include "shell/structure/UnitManageNiveau.h"
#include "shell/structure/UniteEditExamen.h"
#include "shell/structure/UniteEditSerie.h"
#include "shell/structure/UniteSalle.h"
#include "students/groups/GestionGroupeEleve.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace {

// Blanks of every kind a keyboard or a paste gives: stored trimmed, or shown
// in a list, such a name is an empty row.
const QString Blanks = QStringLiteral(" \t\u00A0 ");

class NamedRecordsTest : public StructureFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the session and the year connection exist before the add
        // helpers write through them.
        StructureFixture::SetUp();
        // The language id is kept because the section must point at it.
        francais = addLangue("FR", "Français");
        general = addSection("GEN", "Général", francais);
        // This level gives the class case the "Sixième" it picks by text, and gives the level
        // cases the section "Général".
        addNiveau("6E", "Sixième", 1, general);
        // A series named A exists, which is the same text the exam case adds to its list box.
        addSerie("A");
        addBanque("CAISSE LOCALE", ""); // the cash desk a bank list makes when it finds none
    }

    // Selects by displayed text; findText returns -1 when the text is absent, so the combo is
    // cleared and the save would then fail for another reason and break the message comparison.
    static void choose(QComboBox* combo, const QString& text)
    {
        combo->setCurrentIndex(combo->findText(text));
    }

    int francais = 0;
    int general = 0;
};

// Every record of the school that has a name (or a code) refuses one typed as
// blanks with its form's own message, and nothing is written.
TEST_F(NamedRecordsTest, ANameOfBlanksIsRefusedForEveryNamedRecord)
{
    const struct {
        const char* record;
        const char* table;
        // Each lambda builds its form on the stack, so the form is destroyed when the case ends
        // and nothing carries over to the next case.
        std::function<void()> save;
        QString message;
    } cases[] = {
        {"room", "salle",
         [&] {
             TFormSalle form(session);
             form.BitBtnNouveau->click();
             form.EditNom->setText(Blanks);
             // A valid capacity, so the blank name is the only thing left to refuse.
             form.JvValidateEditCapacite->setText("40");
             form.BitBtnValider->click();
         },
         "Veuillez saisir le nom de la salle."},
        {"exam", "examens",
         [&] {
             TFormEditExamen dialog(session.Login);
             dialog.Edit1->setText(Blanks);
             dialog.ListBox1->addItem("A");
             // The slot is called directly instead of clicking a button; the same holds for the
             // series, language and section cases.
             dialog.BitBtn1Click();
         },
         "Veuillez saisir le nom de l'examen."},
        {"series", "series",
         [&] {
             TEditSerieEditSerie dialog(session.Login);
             dialog.Edit1->setText(Blanks);
             dialog.BitBtn1Click();
         },
         "Veuillez saisir le nom de la série."},
        {"bank", "banque",
         [&] {
             TFBanque form(session);
             form.BitBtnNouveau->click();
             form.EditNom->setText(Blanks);
             form.BitBtnValider->click();
         },
         "Veuillez saisir le nom de la banque"},
        {"level", "niveau",
         [&] {
             TFormManageNiveau form(session);
             form.BitBtnNouveau->click();
             choose(form.ComboBoxSection, "Général");
             // A valid code with a blank label; the next case swaps the two so each check is
             // reached on its own.
             form.EditCode->setText("5E");
             form.EditNom->setText(Blanks);
             form.BitBtnValider->click();
         },
         "Veuillez saisir le libellé du niveau"},
        {"level code", "niveau",
         [&] {
             TFormManageNiveau form(session);
             form.BitBtnNouveau->click();
             choose(form.ComboBoxSection, "Général");
             form.EditCode->setText(Blanks);
             form.EditNom->setText("Cinquième");
             form.BitBtnValider->click();
         },
         "Veuillez saisir le code du niveau"},
        {"level made from the class form", "niveau",
         [&] {
             TFormManageClasse form(session);
             // Puts the class panel into new-record mode so that BitBtn7 can open the level dialog
             // from it.
             form.BitBtn3->click();
             // The handler must be registered before BitBtn7 opens the dialog; the reference
             // dynamic_cast throws std::bad_cast if some other dialog shows instead.
             onNextForm([](QDialog& shown) {
                 auto& dialog = dynamic_cast<TFormCreateNewNiveau&>(shown);
                 // Index 0 is the only section, "Général".
                 dialog.ComboBoxSection->setCurrentIndex(0);
                 dialog.EditCode->setText("5E");
                 dialog.EditNom->setText(Blanks);
                 dialog.BitBtn1Click();
             });
             form.BitBtn7->click();
         },
         "Veuillez saisir le libellé du niveau"},
        {"class", "classe",
         [&] {
             TFormManageClasse form(session);
             form.BitBtn3->click();
             choose(form.ComboBoxNiveau, "Sixième");
             choose(form.ComboBoxLangue, "Français");
             form.EditCode->setText("6A");
             // Level, language and code are all valid, so only the blank label is refused.
             form.EditLibelle->setText(Blanks);
             form.BitBtn1->click();
         },
         "Veuillez saisir le nom de la classe."},
        {"language", "langue",
         [&] {
             TFrmDlgLangue dialog(session);
             // "EN" is a new code, since FR already exists, so a duplicate code cannot be the
             // reason for the refusal.
             dialog.EditCode->setText("EN");
             dialog.EditLibelle->setText(Blanks);
             dialog.BitBtnEnregistrerClick();
         },
         "Vous devez indiquer le libellé de la langue."},
        {"section", "section",
         [&] {
             TFrmDlgSection dialog(session);
             dialog.EditCode->setText(Blanks);
             dialog.EditLibelle->setText("Technique");
             dialog.BitBtnEnregistrerClick();
         },
         "Vous devez indiquer le code de la section."},
        {"fee", "frais",
         [] {
             QLineEdit libelle;
             libelle.setText(Blanks);
             TFeeNumberEdit priorite(nullptr, "priorite", 0, false);
             priorite.setText("1");
             EXPECT_FALSE(CheckFeeLabelAndPriority(&libelle, &priorite, nullptr));
         },
         "Veuillez indiquer le libéllé de ce frais"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const int before = count(c.table);
        // Cleared per case so that the comparison with a one-element list also proves exactly one
        // message was shown.
        messages.clear();
        c.save();
        EXPECT_EQ(messageTexts(), QStringList{c.message});
        EXPECT_EQ(count(c.table), before);
    }

    // The records whose checks stand beside their saves, without a window.
    const struct {
        const char* record;
        QString refusal;
        QString message;
    } checks[] = {
        {"reduction reason", GestionMotifReduction::Verifier(Blanks, GestionMotifReduction::Pourcentage, 0.5, 0),
         "Veuillez saisir un motif pour la réduction"},
        {"expense category", CategoriesCharge::Verifier(Blanks, 0, 0),
         "Veuillez saisir un libellé pour la catégorie de charge."},
        {"expense category made from a charge", Charges::VerifierCategorie(Blanks),
         "Veuillez saisir un libellé pour la catégorie de charge."},
        {"charge", Charges::Verifier(Blanks, 1, 0), "Veuillez saisir l'intitulé de la charge."},
        {"student group", GestionGroupeEleve::VerifierNom(Blanks, 0), "Veuillez saisir le nom du groupe"},
    };
    // There is no SCOPED_TRACE in this loop, so the record name is streamed into the failure
    // instead.
    for (const auto& c : checks)
        EXPECT_EQ(c.refusal, c.message) << c.record;
}

} // namespace
