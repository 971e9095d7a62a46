/*
 * Tests for the user-account combo and the login existence check, run against real tables.
 * Accounts are stored with a server-side SHA1 digest of their password. The combo can keep only
 * active accounts, can put a "Tout" entry first, and adds to the box without clearing it. The
 * existence check compares logins the way the server does and reads only the year it is given.
 */
#include "data/DataTestSupport.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/ui/EntityCombos.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QComboBox>

namespace {

class UniteCUtilisateurTest : public DatabaseTest {
protected:
    // Inserts an account whose password is the server's SHA1 digest of "secret". By default the
    // account has state "1" (kept by the active-only filter) and is not a teacher.
    void addUser(const QString& login, const QString& nom, const QString& etat = "1",
                 const QString& enseignant = "0")
    {
        year("INSERT INTO utilisateur (login, pass, etat, nom, is_enseignant) "
             "VALUES (?, SHA1(?), ?, ?, ?)",
             {login, "secret", etat, nom, enseignant});
    }
};

// Three combinations of the two flags. Accounts are sorted by name, the state-"0" account
// disappears when only active ones are asked for, and "Tout" comes first with the second flag;
// each load selects index 0.
TEST_F(UniteCUtilisateurTest, ComboListsAccountsByNameActiveOnesOnlyWhenAsked)
{
    addUser("zoe", "Zoé Caissière");
    addUser("ali", "Ali Suspendu", "0");
    addUser("prof", "Bernard Professeur", "1", "1");

    struct Case {
        bool onlyActif;
        bool withAll;
        QStringList expected;
    };
    const Case cases[] = {
        {false, false, {"Ali Suspendu", "Bernard Professeur", "Zoé Caissière"}},
        {true, false, {"Bernard Professeur", "Zoé Caissière"}},
        {true, true, {"Tout", "Bernard Professeur", "Zoé Caissière"}},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        TCUtilisateur::LoadCombobox(&combo, Year, c.onlyActif, c.withAll);
        EXPECT_EQ(itemTexts(combo), c.expected);
        EXPECT_EQ(combo.currentIndex(), 0);
    }

    QComboBox combo;
    TCUtilisateur::LoadCombobox(&combo, Year, false, false);
    // Without "Tout", the teacher account sits at index 1 between "Ali" and "Zoé", and its item
    // holds the fields as they are stored.
    const auto prof = Entity::ItemObject<TCUtilisateur>(&combo, 1);
    EXPECT_EQ(prof->GetLogin(), "prof");
    EXPECT_EQ(prof->GetIsEnseignant(), "1");
    EXPECT_EQ(prof->GetEtat(), "1");
    // The stored digest, never the password.
    EXPECT_EQ(prof->GetMotDePasse(), "e5e9fa1ba31ecd1ae84f75caaa474f3a663f05f4");
}

TEST_F(UniteCUtilisateurTest, ComboAddsToWhatTheBoxHoldsAndSelectsNothingWhenEmpty)
{
    QComboBox combo;
    // With no accounts and no "Tout", the box stays empty and nothing is selected.
    TCUtilisateur::LoadCombobox(&combo, Year, true, false);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);

    TCUtilisateur::LoadCombobox(&combo, Year, true, true);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.currentIndex(), 0);
    // The "Tout" entry uses that text for both login and name, a state and a teacher flag of "0",
    // and an empty password.
    const auto all = Entity::CurrentObject<TCUtilisateur>(&combo);
    EXPECT_EQ(all->GetLogin(), "Tout");
    EXPECT_EQ(all->GetNom(), "Tout");
    EXPECT_EQ(all->GetEtat(), "0");
    EXPECT_EQ(all->GetIsEnseignant(), "0");
    EXPECT_EQ(all->GetMotDePasse(), "");

    addUser("zoe", "Zoé");
    // This load keeps the "Tout" item from the earlier load and appends after it, so this loader
    // does not clear the box, unlike the other loaders.
    TCUtilisateur::LoadCombobox(&combo, Year, true, false);
    EXPECT_EQ(itemTexts(combo), QStringList({"Tout", "Zoé"}));
}

TEST_F(UniteCUtilisateurTest, ComboAndExistsReadTheYearTheyAreGiven)
{
    createOtherYear("2010/2011");
    // The other year's account goes straight into the bd_2010_2011 database, so only a lookup that
    // uses the year argument can see it.
    year("INSERT INTO bd_2010_2011.utilisateur (login, pass, nom) VALUES ('ancien', SHA1('x'), 'Ancien')");
    addUser("zoe", "Zoé");

    QComboBox combo;
    TCUtilisateur::LoadCombobox(&combo, "2010/2011", false, false);
    EXPECT_EQ(itemTexts(combo), QStringList({"Ancien"}));
    EXPECT_TRUE(TCUtilisateur::Exists("ancien", "2010/2011"));
    EXPECT_FALSE(TCUtilisateur::Exists("ancien", Year));

    // A year whose database does not exist raises the server's error.
    EXPECT_THROW(TCUtilisateur::Exists("zoe", "1990/1991"), AppError);
    EXPECT_THROW(TCUtilisateur::LoadCombobox(&combo, "1990/1991", false, false), AppError);
}

TEST_F(UniteCUtilisateurTest, ExistsComparesLoginsAsTheServerDoes)
{
    addUser("Admin", "Administrateur", "0");
    struct Case {
        QString login;
        bool exists;
    };
    // Logins differing only in case match, while a longer login, an empty one, or one holding
    // quotes and an OR clause matches nothing; that last case shows the text does not widen the
    // match.
    const Case cases[] = {
        {"Admin", true},   {"admin", true}, {"ADMIN", true},
        {"Admin2", false}, {"", false},     {"x' OR '1'='1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCUtilisateur::Exists(c.login, Year), c.exists) << c.login.toStdString();
}

} // namespace
