/*
 * Tests the language and section lists and their code/label dialogs. Each list opens its dialog
 * through the fixture's next-form hook. The dialog saves once per press of Enregistrer, clears its
 * fields after a success and keeps them after a refusal. Codes are trimmed, and both codes and
 * labels are compared regardless of case. Deletes are refused while a section, level or class
 * still refers to the row. The last tests check that a past year or a missing right disables the
 * write buttons, and that each write still refuses when called past them.
 */
#include "platform/ui/ResultGrid.h"
#include "shell/structure/DlgLangue.h"
#include "shell/structure/DlgSection.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UnitFormLangue.h"
#include "shell/structure/UnitFormSection.h"
#include "support/SetupRightRefusals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class LangueSectionFormTest : public StructureFixture {
protected:
    // Fills the dialog shown next and presses "&Enregistrer" once per entry.
    template <typename Dialog>
    void saveInNextDialog(const QList<QPair<QString, QString>>& entries, const QString& langue = {})
    {
        onNextForm([entries, langue](QDialog& form) {
            auto& dialog = dynamic_cast<Dialog&>(form);
            for (const auto& [code, libelle] : entries) {
                dialog.EditCode->setText(code);
                dialog.EditLibelle->setText(libelle);
                if constexpr (std::is_same_v<Dialog, TFrmDlgSection>)
                    dialog.ComboBoxLangue->setCurrentIndex(dialog.ComboBoxLangue->findText(langue));
                dialog.BitBtnEnregistrerClick();
            }
        });
    }
};

TEST_F(LangueSectionFormTest, LanguagesAreCreatedOneAfterTheOtherAndDuplicatesRefused)
{
    TFormLangue form(session);
    // " FR " is stored trimmed as FR. "fr" then clashes by code and "anglais" by label, both
    // ignoring case, so only two rows remain.
    saveInNextDialog<TFrmDlgLangue>({{" FR ", "Français"}, {"EN", "Anglais"}, {"fr", "Autre"}, {"DE", "anglais"}});
    form.BitBtnNouveau->click();
    EXPECT_EQ(year("SELECT code FROM langue ORDER BY code").column("code"), QVariantList({"EN", "FR"}));
    EXPECT_EQ(messageTexts(), QStringList({"Il existe une langue avec ce code.", "Il existe une langue avec ce libellé."}));
    EXPECT_EQ(form.DBGridLangue->result().column("libelle"), QVariantList({"Anglais", "Français"}));
    // Languages are not journalled.
    EXPECT_TRUE(journalRows().isEmpty());
}

TEST_F(LangueSectionFormTest, ALanguageKeepsItsCodeAndMayNotTakeAnothersLabel)
{
    addLangue("FR", "Français");
    addLangue("EN", "Anglais");
    TFormLangue form(session);
    ASSERT_TRUE(form.DBGridLangue->locate("code", "FR"));
    onNextForm([](QDialog& form) {
        auto& dialog = dynamic_cast<TFrmDlgLangue&>(form);
        // When modifying, the code cannot be edited; only the label changes. "ANGLAIS" clashes
        // with another language's label ignoring case, and the dialog stays open for a second try.
        EXPECT_TRUE(dialog.Edit);
        EXPECT_FALSE(dialog.EditCode->isEnabled());
        EXPECT_EQ(dialog.EditLibelle->text(), "Français");
        dialog.EditLibelle->setText("ANGLAIS");
        dialog.BitBtnEnregistrerClick();
        dialog.EditLibelle->setText("Français de France");
        dialog.BitBtnEnregistrerClick();
    });
    form.BitBtnModifier->click();
    EXPECT_EQ(messageTexts(), QStringList({"Il existe une autre langue avec ce libellé."}));
    EXPECT_EQ(year("SELECT libelle FROM langue WHERE code = 'FR'").text("libelle"), "Français de France");
}

TEST_F(LangueSectionFormTest, ALanguageInUseStaysAndAFreeOneIsDeleted)
{
    const int francais = addLangue("FR", "Français");
    const int anglais = addLangue("EN", "Anglais");
    const int allemand = addLangue("DE", "Allemand");
    addNiveau("6E", "Sixième", 1, addSection("GEN", "Général", francais));
    addClasse("6A", "Sixième A", "6E", anglais);
    TFormLangue form(session);

    // Delete first asks for confirmation and then checks the links. Français is used by section
    // GEN and Anglais by class 6A.
    form.DBGridLangue->locate("id", francais);
    form.BitBtnSupprimer->click();
    EXPECT_EQ(messageTexts(), QStringList({"Êtes-vous sûr de vouloir supprimer la langue \"Français\" ?",
                                           "Impossible de supprimer cette langue.\r\n"
                                           "Il existe des sections liées à cette langue"}));
    form.DBGridLangue->locate("id", anglais);
    form.BitBtnSupprimer->click();
    EXPECT_EQ(lastMessage(), "Impossible de supprimer cette langue.\r\nIl existe des classes liées à cette langue");
    form.DBGridLangue->locate("id", allemand);
    // Answering No keeps Allemand. The next click has no queued answer, and it deletes the
    // language.
    answers = {MessageAnswer::No};
    form.BitBtnSupprimer->click();
    EXPECT_EQ(count("langue"), 3);
    form.BitBtnSupprimer->click();
    EXPECT_EQ(year("SELECT code FROM langue ORDER BY code").column("code"), QVariantList({"EN", "FR"}));
}

TEST_F(LangueSectionFormTest, SectionsNeedALanguageAndAreListedWithIt)
{
    addLangue("FR", "Français");
    TFormSection form(session);
    onNextForm([](QDialog& form) {
        auto& dialog = dynamic_cast<TFrmDlgSection&>(form);
        // The language combo starts with nothing chosen. Saving without a language is refused and
        // keeps the typed fields.
        EXPECT_EQ(dialog.ComboBoxLangue->currentIndex(), -1);
        dialog.EditCode->setText("GEN");
        dialog.EditLibelle->setText("Général");
        dialog.BitBtnEnregistrerClick();
        EXPECT_EQ(dialog.EditLibelle->text(), "Général") << "a refused entry stays typed";
        // Index 0 is Français, the only language.
        dialog.ComboBoxLangue->setCurrentIndex(0);
        dialog.BitBtnEnregistrerClick();
        EXPECT_TRUE(dialog.EditCode->text().isEmpty());
        EXPECT_EQ(dialog.ComboBoxLangue->currentIndex(), -1);
    });
    form.BitBtnNouveau->click();
    EXPECT_EQ(messageTexts(), QStringList({"Vous devez choisir la langue de la section."}));
    // The grid shows the language label joined to the section.
    EXPECT_EQ(form.DBGridSection->text("libelle_langue"), "Français");

    // "gen" clashes with GEN by code, and "GÉNÉRAL" clashes with "Général" by label across case
    // and accented capitals. mid(1) skips the message left from the first dialog.
    saveInNextDialog<TFrmDlgSection>({{"gen", "Autre"}, {"TEC", "GÉNÉRAL"}, {"TEC", "Technique"}}, "Français");
    form.BitBtnNouveau->click();
    EXPECT_EQ(messageTexts().mid(1), QStringList({"Il existe une section avec ce code.",
                                                 "Il existe une section avec ce libellé."}));
    EXPECT_EQ(year("SELECT code FROM section ORDER BY code").column("code"), QVariantList({"GEN", "TEC"}));
}

// A save refused (here a code holding a zero-width space) says so and keeps
// the code, the label and the language typed, for the user to correct.
TEST_F(LangueSectionFormTest, ASectionRefusedAtItsSaveKeepsWhatWasTyped)
{
    addLangue("FR", "Français");
    TFormSection form(session);
    // The code ends in a zero-width space, and the refusal message shows it as [U+200B].
    const QString code = QString::fromUtf8("GEN\u200b");
    onNextForm([&](QDialog& form) {
        auto& dialog = dynamic_cast<TFrmDlgSection&>(form);
        dialog.EditCode->setText(code);
        dialog.EditLibelle->setText("Général");
        dialog.ComboBoxLangue->setCurrentIndex(0);
        dialog.BitBtnEnregistrerClick();
        EXPECT_EQ(dialog.EditCode->text(), code);
        EXPECT_EQ(dialog.EditLibelle->text(), "Général");
        EXPECT_EQ(dialog.ComboBoxLangue->currentIndex(), 0);
        // Once the code is corrected the save succeeds and the dialog clears.
        dialog.EditCode->setText("GEN");
        dialog.BitBtnEnregistrerClick();
        EXPECT_TRUE(dialog.EditCode->text().isEmpty());
    });
    form.BitBtnNouveau->click();
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].contains("« GEN[U+200B] » contient un caractère invisible"))
        << messageTexts()[0].toStdString();
    EXPECT_EQ(year("SELECT code FROM section ORDER BY code").column("code"), QVariantList({"GEN"}));
}

TEST_F(LangueSectionFormTest, ASectionChangesItsLanguageAndStaysWhileLevelsBelongToIt)
{
    const int francais = addLangue("FR", "Français");
    const int anglais = addLangue("EN", "Anglais");
    const int general = addSection("GEN", "Général", francais);
    addSection("TEC", "Technique", francais);
    addNiveau("6E", "Sixième", 1, general);
    TFormSection form(session);

    form.DBGridSection->locate("code", "TEC");
    onNextForm([](QDialog& form) {
        auto& dialog = dynamic_cast<TFrmDlgSection&>(form);
        EXPECT_EQ(dialog.ComboBoxLangue->currentText(), "Français");
        dialog.ComboBoxLangue->setCurrentIndex(dialog.ComboBoxLangue->findText("Anglais"));
        dialog.BitBtnEnregistrerClick();
    });
    form.BitBtnModifier->click();
    EXPECT_EQ(year("SELECT id_langue FROM section WHERE code = 'TEC'").value("id_langue").toInt(), anglais);

    form.DBGridSection->locate("code", "GEN");
    form.BitBtnSupprimer->click();
    EXPECT_EQ(lastMessage(), "Impossible de supprimer cette section.\r\nIl existe des niveaux liés à cette section");
    form.DBGridSection->locate("code", "TEC");
    form.BitBtnSupprimer->click();
    EXPECT_EQ(year("SELECT code FROM section").column("code"), QVariantList({"GEN"}));
}

TEST_F(LangueSectionFormTest, APastYearOpensTheListsReadOnly)
{
    // In a past year the three write buttons of each list are disabled, while Fermer stays
    // enabled.
    session.AnneeActive = false;
    TFormLangue langues(session);
    TFormSection sections(session);
    for (QPushButton* button : {langues.BitBtnNouveau, langues.BitBtnModifier, langues.BitBtnSupprimer,
                                sections.BitBtnNouveau, sections.BitBtnModifier, sections.BitBtnSupprimer})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(langues.BitBtnFermer->isEnabled());
}

// A cashier holding no right used to create and delete languages from the
// Paramètres menu: the lists and their dialogs now need "Gestion des sections"
// in the active year, in their buttons and again in each write.
TEST_F(LangueSectionFormTest, WithoutTheSectionsRightOrOutsideTheActiveYearNothingChanges)
{
    const int francais = addLangue("FR", "Français");
    addLangue("AN", "Anglais");  // taught in no section: it could go
    addSection("GEN", "Général", francais);
    // Checks that the buttons are disabled, then calls the click slots directly: new, modify, then
    // delete. Inside the dialog, Enregistrer is disabled too and its slot is called anyway.
    const auto tryEveryWrite = [this](TCodeLibelleListForm& form, const QString& code) {
        for (QPushButton* button : {form.BitBtnNouveau, form.BitBtnModifier, form.BitBtnSupprimer})
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        // Past the buttons, as if one were left enabled.
        for (bool edit : {false, true}) {
            onNextForm([code](QDialog& shown) {
                auto& dialog = dynamic_cast<TCodeLibelleDialog&>(shown);
                EXPECT_FALSE(dialog.BitBtnEnregistrer->isEnabled());
                // The code edit is disabled when modifying, so it is typed only for a new entry.
                // Only the section dialog has the language combo, which is found by object name.
                if (dialog.EditCode->isEnabled())
                    dialog.EditCode->setText(code);
                dialog.EditLibelle->setText("Nouveau libellé");
                if (auto* langue = dialog.findChild<QComboBox*>("ComboBoxLangue"))
                    langue->setCurrentIndex(0);
                dialog.BitBtnEnregistrerClick();
            });
            edit ? form.BitBtnModifierClick() : form.BitBtnNouveauClick();
        }
        // Delete still shows its confirmation before the refusal.
        form.BitBtnSupprimerClick();
    };
    // Each SetupRightRefusal gives rights, a year state and the refusal text. New forms are built
    // for each case so they read the session as set here.
    for (const SetupRightRefusal& c : SetupRightRefusals("GESTION_SECTIONS")) {
        SCOPED_TRACE(c.refusal.toStdString());
        session.Droits = c.droits;
        session.AnneeActive = c.anneeActive;
        messages.clear();
        TFormLangue langues(session);
        ASSERT_TRUE(langues.DBGridLangue->locate("code", "AN"));
        tryEveryWrite(langues, "DE");
        TFormSection sections(session);
        ASSERT_TRUE(sections.DBGridSection->locate("code", "GEN"));
        tryEveryWrite(sections, "TEC");
        // For each list, the new and modify saves fail with the refusal appended. The delete
        // confirmation then appears, and the delete fails.
        EXPECT_EQ(messageTexts(),
                  QStringList({"Une erreur est survenue lors de l'enregistrement d'une langue.\r\n" + c.refusal,
                               "Une erreur est survenue lors de la modification d'une langue.\r\n" + c.refusal,
                               "Êtes-vous sûr de vouloir supprimer la langue \"Anglais\" ?",
                               "Une erreur est survenue. Opération annulée.\r\n" + c.refusal,
                               "Une erreur est survenue lors de l'enregistrement d'une section.\r\n" + c.refusal,
                               "Une erreur est survenue lors de la modification d'une section.\r\n" + c.refusal,
                               "Êtes-vous sûr de vouloir supprimer la section \"Général\" ?",
                               "Une erreur est survenue. Opération annulée.\r\n" + c.refusal}));
    }
    // After all the cases, both tables still hold their starting rows.
    EXPECT_EQ(year("SELECT libelle FROM langue ORDER BY code").column("libelle"), QVariantList({"Anglais", "Français"}));
    EXPECT_EQ(year("SELECT code, libelle FROM section").column("libelle"), QVariantList({"Général"}));
}

} // namespace
