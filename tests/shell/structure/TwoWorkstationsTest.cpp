#include "fees/setup/UniteModifLibelleFrais.h"
#include "forms/FeeNumberEdit.h"
#include "platform/ui/ResultGrid.h"
#include "shell/structure/FormBanque.h"
#include "shell/structure/ManageClasse.h"
#include "shell/structure/ManageNiveau.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UnitManageClasse.h"
#include "shell/structure/UnitManageNiveau.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace {

// Desk A works in a real form; the fixture's own connection plays desk B,
// saving its own change of the same record, or deleting a record A's save
// names, in between.
class TwoWorkstationsTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        francais = addLangue("FR", "Français");
        anglais = addLangue("EN", "English");
        general = addSection("GEN", "Général", francais);
        addSection("BIL", "Bilingue", francais);
        addNiveau("6E", "Sixième", 1, general);
        addClasse("6A", "Sixième A", "6E", francais);
        addBanque("CAISSE LOCALE", "");
        idBanque = addBanque("BICEC", "0001");
        idFrais = year("INSERT INTO frais (libelle, montant, priorite) VALUES ('Pension', 30000, 2)")
                      .lastInsertId.toInt();
    }

    static void choose(QComboBox* combo, const QString& text)
    {
        combo->setCurrentIndex(combo->findText(text));
    }

    QStringList stored(const QString& sql)
    {
        const SqlResult row = year(sql);
        return {row.value(0, 0).toString(), row.value(0, 1).toString()};
    }

    int francais = 0, anglais = 0, general = 0, idBanque = 0, idFrais = 0;
};

TEST_F(TwoWorkstationsTest, AnEditSavedOverAnotherDesksChangeIsRefusedThenSavesBoth)
{
    std::unique_ptr<TFormManageClasse> classes;
    std::unique_ptr<TFormManageNiveau> levels;
    std::unique_ptr<TFBanque> banks;
    std::unique_ptr<TModifLibelleFrais> fee;
    const struct {
        const char* record;
        std::function<void()> open;      // desk A opens the record's edit
        const char* otherDesk;           // desk B's save of another field
        std::function<void()> type;      // what desk A changes
        std::function<void()> save;
        std::function<QStringList()> shown;  // B's field, then A's, as the form shows them
        QString stored;                      // the same two columns as stored
        QStringList before;                  // as stored before either desk saved
        QStringList both;                    // both changes
        int journalRows;                     // "Modification" rows once saved
    } cases[] = {
        {"class",
         [&] {
             classes = std::make_unique<TFormManageClasse>(session);
             classes->Rafraichirtab();
             classes->DBGrid1->locate("code", "6A");
             classes->BitBtn4->click();
         },
         "UPDATE classe SET lib = 'Sixième Bilingue' WHERE code = '6A'",
         [&] { choose(classes->ComboBoxLangue, "English"); },
         [&] { classes->BitBtn1->click(); },
         [&] { return QStringList{classes->EditLibelle->text(), classes->ComboBoxLangue->currentText()}; },
         "SELECT C.lib, L.libelle FROM classe C JOIN langue L ON L.id = C.id_langue WHERE C.code = '6A'",
         {"Sixième A", "Français"}, {"Sixième Bilingue", "English"}, 1},
        {"level",
         [&] {
             levels = std::make_unique<TFormManageNiveau>(session);
             levels->DBGrid1->locate("code", "6E");
             levels->BitBtnModifier->click();
         },
         "UPDATE niveau SET nom = 'Sixième année' WHERE code = '6E'",
         [&] { choose(levels->ComboBoxSection, "Bilingue"); },
         [&] { levels->BitBtnValider->click(); },
         [&] { return QStringList{levels->EditNom->text(), levels->ComboBoxSection->currentText()}; },
         "SELECT N.nom, S.libelle FROM niveau N JOIN section S ON S.id = N.id_section WHERE N.code = '6E'",
         {"Sixième", "Général"}, {"Sixième année", "Bilingue"}, 1},
        {"fee",
         [&] {
             fee = std::make_unique<TModifLibelleFrais>();
             fee->Charger(idFrais);
         },
         "UPDATE frais SET priorite = 5",
         [&] { fee->EditLibelle->setText("Scolarité"); },
         [&] { fee->BitBtn1->click(); },
         [&] { return QStringList{fee->JvValidateEditPriorite->text(), fee->EditLibelle->text()}; },
         "SELECT priorite, libelle FROM frais", {"2", "Pension"}, {"5", "Scolarité"}, 0},
        {"bank",
         [&] {
             banks = std::make_unique<TFBanque>(session);
             banks->DBGrid1->locate("id", idBanque);
             banks->BitBtnModifier->click();
         },
         "UPDATE banque SET numero_compte = '0002' WHERE nom = 'BICEC'",
         [&] { banks->EditNom->setText("BICEC Bastos"); },
         [&] { banks->BitBtnValider->click(); },
         [&] { return QStringList{banks->EditNumeroCompte->text(), banks->EditNom->text()}; },
         QString("SELECT numero_compte, nom FROM banque WHERE id = %1").arg(idBanque), {"0001", "BICEC"},
         {"0002", "BICEC Bastos"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        messages.clear();
        c.open();
        year(c.otherDesk);
        c.type();
        c.save();

        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, MessageKind::Warning);
        EXPECT_TRUE(messages[0].text.startsWith("Un autre poste a modifié ")) << messages[0].text.toStdString();
        EXPECT_EQ(stored(c.stored), (QStringList{c.both[0], c.before[1]})) << "A's change not written over B's";
        EXPECT_EQ(c.shown(), c.both) << "B's value shown, A's typing kept";
        EXPECT_EQ(journal().size(), 0);

        messages.clear();
        c.save();
        EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(" / ").toStdString();
        EXPECT_EQ(stored(c.stored), c.both);
        EXPECT_EQ(journal().size(), c.journalRows);
        year("DELETE FROM journal");
    }
}

} // namespace
