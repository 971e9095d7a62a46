/*
 * Checks that the main window's fee set-up menu commands, once RegisterFeeSetupCommands has wired
 * them, open their forms for the window's year. The modal form handler stands in for showing each
 * form. It records the object name and caption, hands the form to the case's inspect callback
 * while it is still filled, and rejects it so the command returns.
 */
#include "fees/setup/FeeSetupFixture.h"

#include "forms/FeeSetupGrid.h"
#include "fees/setup/UnitConsultFrais.h"
#include "fees/setup/UniteAuthVersement.h"
#include "fees/setup/UnitGestionMotifReduction.h"
#include "fees/setup/UnitParametrageFraisParNiveau.h"
#include "platform/ui/ModalForms.h"
#include "shell/AccueilU.h"
#include "shell/FeeSetupCommands.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

namespace {

// The main menu's fee set-up items open their forms as the menu prepares them.
class FeeSetupCommandsTest : public FeeSetupFixture {
protected:
    void SetUp() override
    {
        FeeSetupFixture::SetUp();
        // Every expected caption starts with this application name.
        QCoreApplication::setApplicationName("ORVANE");
        window = std::make_unique<TAccueil>();
        window->SetYear(Year, true);
        window->Login = "econome";
        RegisterFeeSetupCommands(*window);
        SetModalFormHandler([this](QDialog& form) {
            shown.append(form.objectName() + " | " + form.windowTitle());
            if (inspect)
                inspect(form);
            // Rejected closes each form without accepting it, so each command returns straight
            // away.
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The handler is cleared before the window goes, and the base tear-down, which checks for
        // unopened queued dialogs, runs last.
        SetModalFormHandler({});
        window.reset();
        FeeSetupFixture::TearDown();
    }

    std::unique_ptr<TAccueil> window;
    QStringList shown;
    std::function<void(QDialog&)> inspect;
};

TEST_F(FeeSetupCommandsTest, EachItemOpensItsFormWithItsCaption)
{
    addLevel("6E");
    addFee("Pension", {30000});
    addUser("caisse1", "Ateba");
    window->RunMenuCommand("MenuScolariteFrais");
    window->RunMenuCommand("Fraisparniveau1");
    window->RunMenuCommand("AdministrationAutorisationsVersement");
    window->RunMenuCommand("Paramtrerlesmotifsderduction1");
    // Four commands, four forms, in this order, and no message box.
    EXPECT_EQ(shown, (QStringList{"FormConsultFrais | ORVANE - Consultation des frais",
                                  "FormParametrageFraisParNiveau | ORVANE - Paramètrage des frais par niveau",
                                  "FormAuthVersement | ORVANE -- Paramétrer les Frais pour chaque utilisateur",
                                  "FormGestionMotifReduction | ORVANE - Paramétrer les modtifs de réduction"}));
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
}

TEST_F(FeeSetupCommandsTest, FormsOpenFilledForTheLoggedInYear)
{
    addLevel("6E");
    const Fee pension = addFee("Pension", {30000, 20000});
    link(pension, "6E");
    addUser("caisse1", "Ateba");
    QStringList seen;
    // Each form is read through its own type while still open: tranche count, chosen level and fee
    // count, chosen user and fee count, and whether a new reason can be made.
    inspect = [&](QDialog& form) {
        if (auto* consult = qobject_cast<TFormConsultFrais*>(&form))
            seen.append("tranches " + QString::number(consult->DBGrid2->rowCount()));
        if (auto* niveau = qobject_cast<TFormParametrageFraisParNiveau*>(&form))
            seen.append(niveau->ComboBoxNiveau->currentText() + " " + QString::number(niveau->DBGridFrais->rowCount()));
        if (auto* auth = qobject_cast<TFormAuthVersement*>(&form))
            seen.append(auth->ComboBoxUtilisateur->currentText() + " " + QString::number(auth->CheckListBoxFrais->count()));
        if (auto* motifs = qobject_cast<TFormGestionMotifReduction*>(&form))
            seen.append(QString("nouveau ") + (motifs->BitBtnNouveau->isEnabled() ? "oui" : "non"));
    };
    window->RunMenuCommand("MenuScolariteFrais");
    window->RunMenuCommand("Fraisparniveau1");
    window->RunMenuCommand("AdministrationAutorisationsVersement");
    // Nouveau is enabled only with the reduction right and the year set with true; dropping either
    // turns it off in the next two openings.
    window->Droits = {"REDUCTION_FRAIS_PAR_ELEVE"};
    window->RunMenuCommand("Paramtrerlesmotifsderduction1");
    window->SetYear(Year, false);
    window->RunMenuCommand("Paramtrerlesmotifsderduction1");
    window->SetYear(Year, true);
    window->Droits.clear();
    window->RunMenuCommand("Paramtrerlesmotifsderduction1");
    EXPECT_EQ(seen, (QStringList{"tranches 2", "6E nom 1", "Ateba 1", "nouveau oui", "nouveau non", "nouveau non"}));
}

TEST_F(FeeSetupCommandsTest, FeesPerLevelNeedASection)
{
    // With no section, the fees-per-level command shows a message and opens no form.
    year("DELETE FROM section");
    window->RunMenuCommand("Fraisparniveau1");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(messageTexts(), (QStringList{"Opération annulée : Ancune section enregistrée."}));
}

} // namespace
