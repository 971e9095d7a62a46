/*
 * Plays a second workstation by writing through the fixture's own connection between the moment a
 * record is read and the moment it is saved or deleted. The first test reads three records,
 * empties their tables, and expects each save to throw AppError with its message, leave no
 * transaction open and write no journal row. The second checks that a deletion allowed by
 * CheckDelete is refused again by Delete once the record has come into use, and succeeds once it
 * is free.
 */
#include "platform/sql/AppError.h"
#include "shell/structure/ManageBanque.h"
#include "shell/structure/ManageClasse.h"
#include "shell/structure/ManageLangue.h"
#include "shell/structure/ManageNiveau.h"
#include "shell/structure/ManageSection.h"
#include "shell/structure/StructureFixture.h"
#include "support/WriteFixtures.h"

#include <functional>

namespace {

// The fixture's own connection plays a second workstation that deletes, or
// starts using, a record of the school's structure while a form holds it.
class SecondWorkstationTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        idLangue = addLangue("FR", "Français");
        idSection = addSection("FR", "Francophone", idLangue);
        addNiveau("6E", "Sixième", 1, idSection);
        addClasse("6A", "Sixième A", "6E", idLangue);
        addBanque("Caisse", "");  // the local cash desk, never deleted
        // A bank with an account number, distinct from the cash desk, so it can be modified and
        // deleted.
        idBanque = addBanque("BICEC", "0001");
    }

    int idLangue = 0;
    int idSection = 0;
    int idBanque = 0;
};

TEST_F(SecondWorkstationTest, ASaveOfARecordDeletedElsewhereWritesNothingAndSaysSo)
{
    // Each form read its record; the other workstation then deleted it.
    const RecordAsRead niveau = ManageNiveau::Read("6E");
    const RecordAsRead classe = ManageClasse::Read("6A");
    const RecordAsRead banque = ManageBanque::Read(idBanque);
    // Each deletion statement has no WHERE, so it empties its whole table just before that case's
    // save.
    const struct {
        const char* deletion;
        std::function<void()> save;
        QString message;
    } cases[] = {
        {"DELETE FROM niveau", [&] { ManageNiveau("admin").Modify(niveau, "Sixième", idSection); },
         "Ce niveau n'existe plus : il a été supprimé depuis un autre poste."},
        {"DELETE FROM classe", [&] { ManageClasse("admin").Modify(classe, "Sixième A", "6E", idLangue, {}); },
         "Cette classe n'existe plus : elle a été supprimée depuis un autre poste."},
        {"DELETE FROM banque", [&] { ManageBanque("admin").Modify(banque, "BICEC", "0001"); },
         "Cette banque n'existe plus : elle a été supprimée depuis un autre poste."},
    };
    for (const auto& c : cases) {
        year(c.deletion);
        try {
            c.save();
            // Reached only when the save did not throw.
            ADD_FAILURE() << c.deletion << ": saved";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        // A refused save must not leave its transaction open for the next case.
        EXPECT_FALSE(dataModule->InTransaction());
    }
    EXPECT_EQ(count("journal"), 0);
}

TEST_F(SecondWorkstationTest, ADeletionCheckedBeforeConfirmingIsCheckedAgainUnderTheRecordsLock)
{
    // Each deletion was allowed when the form asked to confirm; the other
    // workstation then put the record to use.
    using WriteFixtures::AsListed;
    addNiveau("5E", "Cinquième", 2, idSection);
    EXPECT_EQ(ManageNiveau("admin").CheckDelete("5E", idSection, 2), ManageNiveau::DeleteRefusal::None);
    // AsListed picks the row whose column matches from a listing, as a form would hold it after
    // listing.
    const RecordAsRead niveau =
        AsListed(ManageNiveau("admin").List({}, {}, "nom", "asc"), "code", "5E", ManageNiveau::Listed);
    addClasse("5A", "Cinquième A", "5E", idLangue);
    // The check passed before the class existed; Delete now sees the class and refuses.
    EXPECT_EQ(ManageNiveau("admin").Delete(niveau), ManageNiveau::DeleteRefusal::UsedByClasses);

    EXPECT_FALSE(ManageClasse("admin").HasStudents("5A"));
    const RecordAsRead classe = AsListed(ManageClasse("admin").List(ManageClasse::Critere::Code, {}, {}, {}, {}),
                                         "code", "5A", ManageClasse::Listed);
    addEleve("E1", "5A", "M", true);
    // The class was empty when it was listed; the student added afterwards makes Delete return the
    // enrolment message.
    EXPECT_EQ(ManageClasse("admin").Delete(classe), ManageClasse::StudentsEnrolledMessage);

    EXPECT_EQ(ManageBanque("admin").CheckDelete(idBanque), ManageBanque::DeleteRefusal::None);
    const RecordAsRead banque =
        AsListed(ManageBanque("admin").List(ManageBanque::Statut::Tout), "id", idBanque, ManageBanque::Listed);
    // A receipt in state "V" on the bank blocks its deletion.
    addRecu("00001/12", idBanque, "V");
    EXPECT_EQ(ManageBanque("admin").Delete(banque), ManageBanque::DeleteRefusal::ValidReceipts);

    const int anglais = addLangue("EN", "English");
    const int anglophone = addSection("EN", "Anglophone", anglais);
    // The section's check returns an empty text before the level appears, and its Delete returns a
    // non-empty one after.
    EXPECT_EQ(ManageSection(session).CheckDelete(anglophone), "");
    const RecordAsRead section = AsListed(ManageSection(session).List(), "id", anglophone, ManageSection::Listed);
    addNiveau("F1", "Form one", 1, anglophone);
    EXPECT_NE(ManageSection(session).Delete(section), "");
    // The language is refused too, since its section still exists.
    EXPECT_NE(ManageLangue(session).Delete(AsListed(ManageLangue(session).List(), "id", anglais, ManageLangue::Listed)),
              "");

    // Every refused record is still present, and the bank is still in state 'V'.
    for (const char* kept : {"SELECT code FROM niveau WHERE code = '5E'", "SELECT code FROM classe WHERE code = '5A'",
                             "SELECT id FROM banque WHERE etat = 'V' AND nom = 'BICEC'",
                             "SELECT id FROM section WHERE code = 'EN'", "SELECT id FROM langue WHERE code = 'EN'"})
        EXPECT_EQ(year(kept).size(), 1) << kept;
    EXPECT_EQ(count("journal"), 0);
    EXPECT_FALSE(dataModule->InTransaction());

    // Free again, each goes.
    year("DELETE FROM niveau WHERE code = 'F1'");
    EXPECT_EQ(ManageSection(session).Delete(section), "");
    EXPECT_EQ(year("SELECT id FROM section WHERE code = 'EN'").size(), 0);
}
} // namespace
