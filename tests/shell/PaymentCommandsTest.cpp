/*
 * Registers the payment commands on the main window, then runs each of five menu items under a
 * modal driver that inspects the one form the item opens. The driver checks the picker's call
 * code, its sort direction and column, the en-règle checkbox, the class combo and which students
 * it lists. The fixture's two students in class 6EA differ only in en_regle, so each item's
 * expected list shows which of them its picker keeps. Each run must open exactly one window with
 * the picker's caption and leave no driver step pending, and the whole loop must raise no message.
 */
#include "shell/ShellFixture.h"

#include "fees/payments/forms/listinscU.h"
#include "shell/AccueilU.h"
#include "shell/PaymentCommands.h"
#include "support/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace {

// The menu items that open the enrolled-student picker, each for its action.
class PaymentCommandsTest : public ShellFixture {
protected:
    // The session fields are set on the window itself, and the year rows build the smallest
    // structure that holds one class for the two students.
    void SetUp() override
    {
        ShellFixture::SetUp();
        accueil->Annee = Year;
        accueil->Login = QStringLiteral("caisse1");
        accueil->AnneeActive = true;
        accueil->CanEditArchive = true;
        RegisterPaymentCommands(*accueil);
        year("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français')");
        year("INSERT INTO section (id, code, libelle, id_langue) VALUES (1, 'FR', 'Francophone', 1)");
        year("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1)");
        year("INSERT INTO classe (code, lib, niv, id_langue) VALUES ('6EA', 'Sixième A', '6E', 1)");
        // A001 has en_regle '0' and A002 has '1'. The new-payment item therefore lists only A001,
        // the school certificate only A002, and the other items list both or only A001.
        year("INSERT INTO personne (mat, nom, pnom) VALUES ('A001', 'MBALLA', 'Paul'), ('A002', 'NGONO', 'Anne')");
        year("INSERT INTO eleve (mat, idclasse, en_regle) VALUES ('A001', '6EA', '0'), ('A002', '6EA', '1')");
    }
};

TEST_F(PaymentCommandsTest, EachItemOpensThePickerForItsAction)
{
    // The expected title is the application's name followed by the picker's caption, and each
    // command must open exactly one window with that title.
    const QString caption = QCoreApplication::applicationName() + " - Liste de élèves inscrits";
    // One row per menu item gives the Appel and Trisens the picker must receive, whether its
    // checkbox is both shown and enabled, and the registration numbers it lists, in order. Trisens
    // is compared exactly, so "asc" and "ASC" are distinct expectations.
    const struct {
        const char* item;
        int appel;
        const char* trisens;
        bool enRegleBox;
        QStringList listed;
    } commands[] = {
        {"MenuVersementNouveau", 4, "asc", false, {"A001"}},
        {"Journaldesversementsparlve1", 6, "asc", true, {"A001", "A002"}},
        {"Certificatdescolarit1", 2, "asc", true, {"A002"}},
        {"FraisParEleve", 1, "ASC", false, {"A001", "A002"}},
        {"ReductiondesFraisdinscriptionparlve1", 5, "ASC", false, {"A001"}},
    };
    for (const auto& command : commands) {
        // A fresh driver on each pass keeps the titles and the pending count about this item's run
        // only.
        ModalDriver driver;
        driver.then([&](QDialog* form) {
            auto* picker = qobject_cast<TListInsc*>(form);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->Appel, command.appel);
            EXPECT_EQ(picker->Trisens, command.trisens);
            EXPECT_EQ(picker->Trich, "nom");
            EXPECT_EQ(picker->CheckBoxEleveEnRegle->isVisible(), command.enRegleBox);
            EXPECT_EQ(picker->CheckBoxEleveEnRegle->isEnabled(), command.enRegleBox);
            EXPECT_EQ(picker->EditRecherche->maxLength(), 40);
            EXPECT_EQ(picker->ComboBoxClasse->currentText(), "Toute les classes");
            // There are two entries: the current all-classes choice and one more, which matches
            // the year's single class.
            EXPECT_EQ(picker->ComboBoxClasse->count(), 2);
            QStringList listed;
            for (int row = 0; row < picker->Rows().size(); ++row)
                listed.append(picker->Rows().text(row, "mat"));
            EXPECT_EQ(listed, command.listed);
        });
        accueil->RunMenuCommand(command.item);
        EXPECT_EQ(driver.titles, QStringList{caption}) << command.item;
        EXPECT_EQ(driver.pending(), 0) << command.item;
    }
    // Checked once after all five runs: no item may have shown any message.
    EXPECT_TRUE(messages.isEmpty()) << lastMessage().toStdString();
}

} // namespace
