/*
 * Tests the list of reduction reasons and its editor dialog against the fixture's year database.
 * Each test seeds motif_reduction rows with addReason and opens the list with openList. It drives
 * the editor from a whenDialogOpens callback, then reads back the grid text, the user messages,
 * the journal and the stored rows. The callback has to be registered before the list button that
 * opens the dialog is clicked, because the dialog runs inside that click. SetUp grants only the
 * Reductions right, and the last test overrides it case by case.
 */
#include "fees/setup/FeeSetupFixture.h"

#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupGrid.h"
#include "data/SetupRights.h"
#include "fees/setup/GestionMotifReduction.h"
#include "fees/setup/UnitEditMotifReduction.h"
#include "fees/setup/UnitGestionMotifReduction.h"
#include "platform/sql/AppError.h"
#include "support/SetupRightRefusals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class MotifReductionFormTest : public FeeSetupFixture {
protected:
    void SetUp() override
    {
        FeeSetupFixture::SetUp();
        // Replaces any rights the base fixture set, so each test starts holding exactly the
        // Reductions right.
        session.Droits = {SetupRights::Reductions};
    }

    int addReason(const QString& motif, const QString& type, double valeur)
    {
        // Returns the new row's id from lastInsertId, so tests can refer to the reason later: to
        // reread it for Modifier, or to reference it from reduction_frais.id_motif.
        return year("INSERT INTO motif_reduction (motif, typeReduction, valeurReduction) VALUES (?, ?, ?)",
                    {motif, type, valeur})
            .lastInsertId.toInt();
    }

    std::unique_ptr<TFormGestionMotifReduction> openList()
    {
        auto form = std::make_unique<TFormGestionMotifReduction>(session);
        form->Prepare();
        return form;
    }

    QStringList listed(const TFormGestionMotifReduction& form)
    {
        QStringList rows;
        // Joins the first three grid columns of each row in grid order, e.g. "Fratrie |
        // Pourcentage | 0,25", so the expectations also check the list's sorting.
        for (int row = 0; row < form.DBGrid1->rowCount(); ++row)
            rows.append(form.DBGrid1->item(row, 0)->text() + " | " + form.DBGrid1->item(row, 1)->text() + " | "
                        + form.DBGrid1->item(row, 2)->text());
        return rows;
    }

    // Fills the name, the type index and the value, then presses save; afterwards the caller reads
    // result() to learn whether the dialog closed.
    static void type(TFormEditMotifReduction& editor, const QString& motif, int typeIndex, const QString& valeur)
    {
        editor.EditMotifReduction->setText(motif);
        editor.ComboBox1->setCurrentIndex(typeIndex);
        editor.JvValidateEdit1->setText(valeur);
        editor.BitBtn1->click();
    }
};

TEST_F(MotifReductionFormTest, NewReasonsAreSavedOneAfterTheOtherInAnOpenEditor)
{
    auto form = openList();
    bool stayedOpen = false;
    QStringList seenInList;
    whenDialogOpens([&](QDialog& shown) {
        auto& editor = static_cast<TFormEditMotifReduction&>(shown);
        // The first type is an amount: the hint says so, and the name's label names a reason.
        EXPECT_EQ(editor.LabelExplicationReduction->text(), "Le montant max à réduire du frais");
        QStringList captions;
        for (const QLabel* label : editor.findChildren<QLabel*>())
            captions.append(label->text());
        EXPECT_TRUE(captions.contains("Motif :"));
        EXPECT_FALSE(captions.contains("Groupe :"));
        // The surrounding spaces are expected to be trimmed before saving, and type index 0 is
        // listed as "Montant variable".
        type(editor, "  Bourse d'excellence ", 0, "15000");
        // After a successful save a new-reason editor stays open (still Rejected), with the name
        // cleared and the value reset to "0" for the next entry.
        stayedOpen = editor.result() == QDialog::Rejected;
        EXPECT_EQ(editor.EditMotifReduction->text(), "");
        EXPECT_EQ(editor.JvValidateEdit1->text(), "0");
        // Read while the dialog is still open, to show that the list is refreshed after each save
        // and not only when the editor closes.
        seenInList = listed(*form);
        type(editor, "Fratrie", 1, "0,25");
        // Ready for the next reason, back on the first type and its hint.
        EXPECT_EQ(editor.LabelExplicationReduction->text(), "Le montant max à réduire du frais");
    });
    form->BitBtnNouveau->click();

    EXPECT_TRUE(stayedOpen);
    // The value typed as "0,25" for a percentage is listed just as it was typed.
    EXPECT_EQ(seenInList, (QStringList{"Bourse d'excellence | Montant variable | 15000"}));
    EXPECT_EQ(listed(*form), (QStringList{"Bourse d'excellence | Montant variable | 15000",
                                          "Fratrie | Pourcentage | 0,25"}));
    EXPECT_EQ(journalLabels(), (QStringList{"Ajout du Motif de réduction : Bourse d'excellence",
                                            "Ajout du Motif de réduction : Fratrie"}));
    // DISTINCT collapses the two journal rows because they share operation and domain, and text
    // reads that single row.
    EXPECT_EQ(year("SELECT DISTINCT operation, domaine FROM journal").text("domaine"), "Gestion des versements");
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
}

TEST_F(MotifReductionFormTest, ReasonsAreCheckedBeforeAnythingIsWritten)
{
    // The stored name has a double space. The refusals below expect comparison to ignore case and
    // spaces, while a hyphen still makes a different name.
    addReason("Bourse  Excellence", "Montant variable", 10000);
    struct Case {
        QString motif;
        int type;
        QString valeur;
        QString refusal;  // empty: accepted
    };
    // Blank names, zero or non-numeric values and percentages above 1 are refused; a percentage of
    // exactly 1 and an amount of 1.5 are accepted.
    const QList<Case> cases{
        {"  ", 0, "100", "Veuillez saisir un motif pour la réduction"},
        {"Orphelin", 0, "0", "La valeur de la réduction n'est pas correcte."},
        {"Orphelin", 0, "abc", "La valeur de la réduction n'est pas correcte."},
        {"Orphelin", 1, "1.5", "Réduction de type Pourcentage.\r\nLa valeur de la réduction doit être > 0 et <= 1"},
        {"bourse excellence", 0, "100", "Il existe un motif portant ce Nom."},
        {"BOURSEEXCELLENCE", 1, "0.5", "Il existe un motif portant ce Nom."},
        {"Orphelin", 1, "1", ""},
        {"Handicap", 0, "1.5", ""},
        {"Bourse-Excellence", 0, "100", ""},
    };
    auto form = openList();
    for (const Case& input : cases) {
        SCOPED_TRACE(input.motif.toStdString() + " " + input.valeur.toStdString());
        // Cleared per case so that lastMessage reflects only this case; an accepted case expects
        // no message at all.
        messages.clear();
        whenDialogOpens([&](QDialog& shown) {
            type(static_cast<TFormEditMotifReduction&>(shown), input.motif, input.type, input.valeur);
        });
        form->BitBtnNouveau->click();
        EXPECT_EQ(lastMessage(), input.refusal);
        if (!input.refusal.isEmpty()) {
            EXPECT_EQ(messages.last().kind, MessageKind::Error);
        }
    }
    // One seeded reason plus the three accepted cases gives 4, so no refused case wrote a row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM motif_reduction"), 4);
}

TEST_F(MotifReductionFormTest, AnEditedReasonMayKeepItsNameAndClosesTheEditor)
{
    const int id = addReason("Fratrie", "Pourcentage", 0.25);
    addReason("Bourse", "Montant variable", 10000);
    auto form = openList();
    form->DBGrid1->SelectRecord(1);  // by type then name: Bourse, Fratrie
    bool closed = false;
    whenDialogOpens([&](QDialog& shown) {
        auto& editor = static_cast<TFormEditMotifReduction&>(shown);
        EXPECT_EQ(editor.EditMotifReduction->text(), "Fratrie");
        EXPECT_EQ(editor.ComboBox1->currentIndex(), 1);
        EXPECT_EQ(editor.JvValidateEdit1->text(), "0.25");
        EXPECT_EQ(editor.LabelExplicationReduction->text(),
                  "Le pourcentage de réduction à appliquer au frais (> 0 et <=1)");
        // A name equal to another reason's name apart from case is refused, and the editor stays
        // open.
        type(editor, "bourse", 1, "0.5");
        EXPECT_EQ(editor.result(), QDialog::Rejected);
        // Its own name, differing only in case and a trailing space, is accepted; it is stored
        // trimmed as "FRATRIE", with the type changed, and this time the editor closes.
        type(editor, "FRATRIE ", 0, "12000");
        closed = editor.result() == QDialog::Accepted;
    });
    form->BitBtnModifier->click();

    EXPECT_TRUE(closed);
    // Only the refusal produced a message; the successful edit shows nothing.
    EXPECT_EQ(messageTexts(), (QStringList{"Il existe un motif portant ce Nom."}));
    const SqlResult stored = year("SELECT motif, typeReduction, valeurReduction FROM motif_reduction WHERE id = ?", {id});
    EXPECT_EQ(stored.text("motif"), "FRATRIE");
    EXPECT_EQ(stored.text("typeReduction"), "Montant variable");
    EXPECT_EQ(journalLabels(),
              (QStringList{"Modification du Motif de réduction. Ancien Motif : Fratrie-- Nouveau motif :FRATRIE"}));
    EXPECT_EQ(listed(*form), (QStringList{"Bourse | Montant variable | 10000", "FRATRIE | Montant variable | 12000"}));
}

TEST_F(MotifReductionFormTest, OnlyReasonsNoReductionUsesCanBeDeleted)
{
    // Bourse is referenced by id in reduction_frais, while the Fratrie reduction names its reason
    // only by text, with a NULL id_motif.
    const int used = addReason("Bourse", "Montant variable", 10000);
    addReason("Fratrie", "Pourcentage", 0.25);
    addLevel("6E");
    const Fee pension = addFee("Pension", {30000});
    year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant, motif, id_motif) VALUES (?, 'E1', 5000, 'Bourse', ?),"
         "(?, 'E2', 5000, 'Fratrie', NULL)",
         {pension.id, used, pension.id});
    auto form = openList();
    // The grid starts on Bourse; since it is referenced by id, the delete is refused without
    // asking for confirmation.
    form->BitBtnSupprimer->click();
    EXPECT_EQ(messageTexts(),
              (QStringList{"Impossible de supprimer ce motif de réduction, il a déjé appliqué a certains frais."}));

    // Named only by text in an older reduction: it goes, once confirmed.
    form->DBGrid1->SelectRecord(1);
    messages.clear();
    // Answering No to the confirmation leaves both rows in place.
    confirmAnswer = MessageAnswer::No;
    form->BitBtnSupprimer->click();
    EXPECT_EQ(messageTexts(), (QStringList{"Êtes-vous sûr de vouloir supprimer le motif de réduction \"Fratrie\" ?"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM motif_reduction"), 2);

    confirmAnswer = MessageAnswer::Yes;
    form->BitBtnSupprimer->click();
    EXPECT_EQ(listed(*form), (QStringList{"Bourse | Montant variable | 10000"}));
    EXPECT_EQ(journalLabels(), (QStringList{"Suppression du motif de réduction : Fratrie"}));
    EXPECT_EQ(year("SELECT operation FROM journal").text("operation"), "Suppression");

    // The table is emptied behind the form and the form refreshed, so nothing is selected when
    // delete is pressed.
    year("DELETE FROM motif_reduction");
    form->Rafraichirtab();
    messages.clear();
    form->BitBtnSupprimer->click();
    EXPECT_EQ(messageTexts(), (QStringList{"Aucun motif sélectionné."}));
}

TEST_F(MotifReductionFormTest, TheSearchMatchesItsTextLiterallyAndArchivedYearsAreReadOnly)
{
    // Without literal matching, "50%" would also select "Remise 500"; the expected single row
    // shows the % is taken as a character and the surrounding spaces are trimmed.
    addReason("Remise 50%", "Montant variable", 10000);
    addReason("Remise 500", "Montant variable", 500);
    addReason("Bourse", "Montant variable", 800);
    // An archived year still lists every reason but disables all three commands.
    session.AnneeActive = false;
    auto form = openList();
    EXPECT_EQ(listed(*form).size(), 3);
    EXPECT_FALSE(form->BitBtnNouveau->isEnabled());
    EXPECT_FALSE(form->BitBtnModifier->isEnabled());
    EXPECT_FALSE(form->BitBtnSupprimer->isEnabled());

    form->EditRecherche->setText(" 50% ");
    form->Rafraichirtab();
    EXPECT_EQ(listed(*form), (QStringList{"Remise 50% | Montant variable | 10000"}));
}

// The list's commands used to work for any user of the active year.
TEST_F(MotifReductionFormTest, WithoutTheRightOrOutsideTheActiveYearNoReasonChanges)
{
    const int bourse = addReason("Bourse", "Montant variable", 10000);
    // Each case gives a set of rights, an active-year flag and the refusal text expected; the form
    // is reopened under each one.
    for (const SetupRightRefusal& c : SetupRightRefusals(SetupRights::Reductions)) {
        SCOPED_TRACE(c.refusal.toStdString());
        session.Droits = c.droits;
        session.AnneeActive = c.anneeActive;
        auto form = openList();
        EXPECT_FALSE(form->BitBtnNouveau->isEnabled());
        EXPECT_FALSE(form->BitBtnModifier->isEnabled());
        EXPECT_FALSE(form->BitBtnSupprimer->isEnabled());

        // Past the buttons, as if one were left enabled: the editor cannot
        // save, and the writes themselves refuse.
        messages.clear();
        whenDialogOpens([&](QDialog& shown) {
            auto& editor = static_cast<TFormEditMotifReduction&>(shown);
            EXPECT_FALSE(editor.BitBtn1->isEnabled());
            editor.EditMotifReduction->setText("Fratrie");
            editor.JvValidateEdit1->setText("500");
            // Calling the click slots directly bypasses the disabled buttons, so the refusals come
            // from the writes themselves.
            editor.BitBtn1Click();
        });
        form->BitBtnNouveauClick();
        form->BitBtnSupprimerClick();
        // The delete asks for confirmation before its write refuses, hence the confirmation text
        // between the two refusals.
        EXPECT_EQ(messageTexts(), (QStringList{"Une erreur est survenue. Opération annulée.\r\n" + c.refusal,
                                               "Êtes-vous sûr de vouloir supprimer le motif de réduction \"Bourse\" ?",
                                               "Une erreur est survenue. Opération annulée.\r\n" + c.refusal}));
        // Calling the data layer directly also throws, without going through either form.
        EXPECT_THROW(GestionMotifReduction::Modifier(GestionMotifReduction::Lire(bourse), "Autre", "Montant variable", 5, session),
                     AppError);
    }
    // After every case the table still holds only Bourse and the journal is empty.
    EXPECT_EQ(listed(*openList()), (QStringList{"Bourse | Montant variable | 10000"}));
    EXPECT_EQ(journalLabels(), QStringList());
}

} // namespace
