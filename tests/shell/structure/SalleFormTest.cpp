/*
 * Tests the room form through its buttons: adding rooms in a row, refusing bad input, modifying,
 * reporting a lock left by this workstation's own abandoned save, refusing to delete rooms in use,
 * and searching in a read-only past year. The save helper only types and clicks Valider, so the
 * caller first puts the form into new or modify mode.
 */
#include "platform/ui/ResultGrid.h"
#include "support/MariaDbRelay.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UniteSalle.h"
#include "support/ShortWaits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class SalleFormTest : public StructureFixture {
protected:
    void save(TFormSalle& form, const QString& nom, const QString& capacite)
    {
        form.EditNom->setText(nom);
        form.JvValidateEditCapacite->setText(capacite);
        form.BitBtnValider->click();
    }
};

TEST_F(SalleFormTest, RoomsAreAddedOneAfterTheOtherWithTheirNameTrimmed)
{
    TFormSalle form(session);
    // This fixture seeds no room, so the grid starts empty.
    EXPECT_TRUE(form.DBGrid1->isEmpty());
    form.BitBtnNouveau->click();
    // A new room starts with a capacity of 45.
    EXPECT_EQ(form.JvValidateEditCapacite->text(), "45");
    EXPECT_FALSE(form.EditRecherche->isEnabled());
    // Spaces before and after are trimmed on save. The form then stays in new mode, so the second
    // call adds another room without clicking Nouveau again.
    save(form, "  Salle 1 ", "45");
    save(form, "Salle 2", "60");
    EXPECT_TRUE(form.InEditMode());
    EXPECT_TRUE(form.EditNom->text().isEmpty());
    // Ordered by name, so row 0 is "Salle 1" and row 1 is "Salle 2" with capacity 60.
    const SqlResult rooms = year("SELECT nom, capacite FROM salle ORDER BY nom");
    ASSERT_EQ(rooms.size(), 2);
    EXPECT_EQ(rooms.text(0, "nom"), "Salle 1");
    EXPECT_EQ(rooms.value(1, "capacite").toInt(), 60);
    EXPECT_EQ(form.DBGrid1->rowCount(), 2);
    EXPECT_TRUE(journalRows().isEmpty()) << "rooms write no journal row";
}

TEST_F(SalleFormTest, InputIsCheckedBeforeAnythingIsWritten)
{
    addSalle("Salle 1", 40);
    TFormSalle form(session);
    form.BitBtnNouveau->click();
    // Three attempts, each failing for one reason in turn: an empty name, a capacity that is not a
    // number, and "SALLE1", which is refused as "Salle 1". That shows the name comparison ignores
    // case and spaces.
    save(form, "", "45");
    save(form, "Salle 2", "beaucoup");
    save(form, "SALLE1", "45");
    EXPECT_EQ(messageTexts(), QStringList({"Veuillez saisir le nom de la salle.",
                                           "Veuillez saisir une capcité de la classe correcte.",
                                           "Il existe une salle portant ce nom."}));
    for (const MessageRequest& message : messages)
        EXPECT_EQ(message.kind, MessageKind::Warning);
    // Only the seeded room exists, so none of the three attempts wrote a row.
    EXPECT_EQ(count("salle"), 1);
}

TEST_F(SalleFormTest, AModifiedRoomMayKeepItsNameButNotTakeAnothers)
{
    const int first = addSalle("Salle 1", 40);
    addSalle("Salle 2", 40);
    TFormSalle form(session);
    ASSERT_TRUE(form.DBGrid1->locate("id", first));
    form.BitBtnModifier->click();
    EXPECT_EQ(form.EditNom->text(), "Salle 1");
    EXPECT_EQ(form.JvValidateEditCapacite->text(), "40");
    // "salle2" clashes with "Salle 2" under the same case- and space-blind comparison.
    save(form, "salle2", "40");
    EXPECT_EQ(lastMessage(), "Il existe une salle portant ce nom.");
    EXPECT_EQ(messages.last().kind, MessageKind::Error);
    // Annuler puts the record's stored values back into the fields.
    form.BitBtnAnnuler->click();
    EXPECT_EQ(form.EditNom->text(), "Salle 1");
    // Keeping its own name is allowed; unlike a new room, a saved modification leaves edit mode
    // and resets the capacity field to 45.
    save(form, "Salle 1", "35");
    EXPECT_FALSE(form.InEditMode());
    EXPECT_EQ(year("SELECT capacite FROM salle WHERE id = ?", {first}).value("capacite").toInt(), 35);
    EXPECT_EQ(form.JvValidateEditCapacite->text(), "45");
}

// The server stopped answering in the middle of a room's change: the
// workstation gave it up, while the server keeps its transaction, and the
// room's lock, until its idle limit. Saved again at once, the lock is told as
// this workstation's own abandoned save, with when the server frees it, and
// the typing stays.
TEST_F(SalleFormTest, ALockOfThisWorkstationsOwnAbandonedSaveIsToldAsSuch)
{
    // Shortened lock and reply waits for the lifetime of this object, so the stalled save gives up
    // quickly.
    const ShortWaits waits({.lockWait = 2, .reply = 5});
    const int first = addSalle("Salle 1", 40);
    TFormSalle form(session);
    ASSERT_TRUE(form.DBGrid1->locate("id", first));
    form.BitBtnModifier->click();
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    // The relay stops passing replies once the UPDATE has gone through, so the server holds the
    // transaction and its lock while the workstation times out.
    relay->stallAfterStatement("UPDATE salle");
    save(form, "Salle des fêtes", "40");
    ASSERT_TRUE(relay->hasCut());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("ne répond plus")) << messages[0].text.toStdString();
    // Reconnects while the form stays in modify mode, so clicking Valider again retries the same
    // save against the lock still held.
    Connect(*dataModule);
    messages.clear();
    form.BitBtnValider->click();
    ASSERT_EQ(messages.size(), 1);
    const QString told = messages[0].text;
    EXPECT_TRUE(told.contains("pour l'enregistrement que ce poste a abandonné")) << told.toStdString();
    // The message states the time the server frees the lock, written as hh:mm:ss.
    EXPECT_TRUE(QRegularExpression("vers \\d\\d:\\d\\d:\\d\\d").match(told).hasMatch()) << told.toStdString();
    EXPECT_FALSE(told.contains("Un autre poste")) << told.toStdString();
    EXPECT_EQ(form.EditNom->text(), "Salle des fêtes");
}

TEST_F(SalleFormTest, ARoomUsedByAClassOrALessonIsNotDeleted)
{
    const int francais = addLangue("FR", "Français");
    addNiveau("6E", "Sixième", 1, addSection("GEN", "Général", francais));
    const int housing = addSalle("A", 40);
    const int teaching = addSalle("B", 40);
    const int free = addSalle("C", 40);
    // Room A houses the class, and both A and B carry a lesson of it. Room A is refused for
    // housing, which shows that check comes before the lesson check.
    addClasse("6A", "Sixième A", "6E", francais, {}, housing);
    year("INSERT INTO classe_lecon (code_classe, id_salle) VALUES ('6A', ?), ('6A', ?)", {housing, teaching});
    TFormSalle form(session);

    form.DBGrid1->locate("id", housing);
    form.BitBtnSUpprimer->click();
    EXPECT_EQ(lastMessage(), "Impossible d'effectuer cette opération.\r\nIl existe des classes logées dans cette salle.");
    form.DBGrid1->locate("id", teaching);
    form.BitBtnSUpprimer->click();
    EXPECT_EQ(lastMessage(), "Impossible d'effectuer cette opération.\r\n"
                             "Il existe des Lecons prévues pour être enseignées dans cette salle.");
    form.DBGrid1->locate("id", free);
    form.BitBtnSUpprimer->click();
    EXPECT_EQ(lastMessage(), "Confirmez-vous cette suppression?");
    // Only C, the room with no class or lesson, has gone.
    EXPECT_EQ(year("SELECT nom FROM salle ORDER BY nom").column("nom"), QVariantList({"A", "B"}));
}

TEST_F(SalleFormTest, SearchFindsANameContainingTheTextAndAPastYearIsReadOnly)
{
    addSalle("Salle A", 40);
    addSalle("Laboratoire", 20);
    session.CanEditArchive = false;
    TFormSalle form(session);
    EXPECT_EQ(form.DBGrid1->rowCount(), 2);
    // The match is a substring inside the name: "bora" is found in "Laboratoire".
    form.EditRecherche->setText("bora");
    EXPECT_EQ(form.DBGrid1->result().column("nom"), QVariantList({"Laboratoire"}));
    EXPECT_FALSE(form.BitBtnNouveau->isEnabled());
    EXPECT_FALSE(form.BitBtnModifier->isEnabled());
    EXPECT_FALSE(form.BitBtnSUpprimer->isEnabled());
}

} // namespace
