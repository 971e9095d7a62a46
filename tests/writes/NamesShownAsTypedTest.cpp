#include "data/SetupRights.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/WriteCatalogue.h"
#include "expenses/CategoriesCharge.h"
#include "expenses/Charges.h"
#include "fees/setup/CatalogueFrais.h"
#include "fees/setup/GestionMotifReduction.h"
#include "shell/admin/UserAccounts.h"
#include "shell/structure/ManageBanque.h"
#include "shell/structure/ManageClasse.h"
#include "shell/structure/ManageExamen.h"
#include "shell/structure/ManageLangue.h"
#include "shell/structure/ManageNiveau.h"
#include "shell/structure/ManageSalle.h"
#include "shell/structure/ManageSection.h"
#include "shell/structure/ManageSerie.h"
#include "students/groups/GestionGroupeEleve.h"
#include "students/record/ElevesHomonymes.h"
#include "students/record/FicheEleve.h"
#include "students/record/ModificationEleve.h"
#include "students/record/NouvelEleve.h"
#include "support/DatabaseTest.h"
#include "support/RefusalOf.h"
#include "support/WriteFixtures.h"

#include <QDate>

#include <functional>

namespace {

using WriteFixtures::Clerk;

// Texts that show as "6E", or as nothing, in every list: "6E" followed by a
// character that draws nothing (zero-width space, word joiner, soft hyphen,
// byte order mark, Hangul filler, right-to-left override, non-breaking
// space), the same inside the code, and accents with no letter.
QStringList falseNames()
{
    QStringList texts;
    for (const char16_t c : {u'\u200b', u'\u2060', u'\u00ad', u'\ufeff', u'\u3164', u'\u202e', u'\u00a0'}) {
        texts.append(QStringLiteral("6E") + QChar(c));
        texts.append(QStringLiteral("6") + QChar(c) + QStringLiteral("E"));
    }
    texts.append(QString(4, QChar(0x0301)));
    texts.append(QString::fromUtf8("\u0301 \u0308"));
    return texts;
}

// Every save that stores a name or code the user typed, at its data class,
// each kind of record and each of its named fields.
class NamesShownAsTypedTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        WriteFixtures::LoadSchool([this](const QString& sql, const QVariantList& values) { return year(sql, values); });
        year("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français'), (2, 'EN', 'Anglais')");
        year("UPDATE section SET id_langue = 1");
        year("UPDATE classe SET id_langue = 1");
        year("INSERT INTO salle (id, nom, capacite) VALUES (1, 'Salle 1', 40)");
        year("INSERT INTO groupeeleve (id_groupeeleve, nom_groupeeleve) VALUES (5, 'Fratrie')");
        year("INSERT INTO utilisateur (login, pass, nom) VALUES ('caisse3', SHA1('x'), 'Caisse trois')");
        QStringList rights;
        for (const WriteEntry& entry : WriteCatalogue::Entries())
            rights += entry.rights + entry.subRights;
        rights.removeDuplicates();
        grantRights(Clerk, rights);
        desk = WriteFixtures::Desk(QString());
        desk.Droits = rights;
    }

    QString checksum(const QString& table) { return year("CHECKSUM TABLE " + table).value(0, 1).toString(); }

    // The refusal met by a save of the entry that only enters its door.
    static QString refusalAtDoor(const WriteEntry& entry, const std::function<void(GuardedWrite&)>& enter)
    {
        return RefusalOf([&] {
            if (entry.keyed)
                SaveCall(entry.write, Clerk).Run([&](GuardedWrite& door) {
                    enter(door);
                    return QString();
                });
            else
                SaveCall(entry.write, Clerk).Run(enter);
        });
    }

    ModificationEleve editedStudent(const QString& nom)
    {
        const FicheEleve lue = *FicheEleve::Charger(QStringLiteral("E001"));
        ModificationEleve eleve;
        eleve.Lue = lue;
        eleve.Matricule = lue.Matricule;
        eleve.Nom = nom;
        eleve.Prenom = lue.Prenom;
        eleve.Nationalite = lue.Nationalite;
        eleve.Sexe = lue.Sexe;
        eleve.LieuNaissance = lue.LieuNaissance;
        eleve.DateNaissance = lue.DateNaissance;
        eleve.Classe = lue.Classe;
        eleve.Photo = lue.Photo;
        return eleve;
    }

    // Every save that stores a name or code the user typed, at its data class,
    // each kind of record and each of its named fields: the save of a text.
    struct NamedSave {
        const char* what;
        const char* table;
        std::function<std::function<void()>(const QString&)> save;
        bool code() const
        {
            return QString(what).endsWith(" code") || QString(what).endsWith("matricule")
                   || QString(what).endsWith("login");
        }
    };
    QList<NamedSave> namedSaves()
    {
        static const auto account = [](const QString& login, const QString& nom, bool existing) {
            return [=] {
                AccountInput input{login, nom, "secret9", "secret9", false, existing, {}};
                if (existing)
                    input.asRead = UserAccounts::Read(login);
                UserAccounts::Save(input, Clerk);
            };
        };
        return {
            {"language code", "langue", [&](const QString& t) { return [=, this] { ManageLangue(desk).Create(t, "Espagnol"); }; }},
            {"language name", "langue",
             [&](const QString& t) { return [=, this] { ManageLangue(desk).Modify(ManageLangue::Read(2), t); }; }},
            {"section code", "section",
             [&](const QString& t) { return [=, this] { ManageSection(desk).Create(t, "Bilingue", 2); }; }},
            {"section name", "section",
             [&](const QString& t) { return [=, this] { ManageSection(desk).Modify(ManageSection::Read(1), t, 2); }; }},
            {"level code", "niveau", [](const QString& t) { return [=] { ManageNiveau(Clerk).Add(t, "Quatrième", 3, 1); }; }},
            {"level added from the classes", "niveau",
             [this](const QString& t) { return [=, n = ++serial] { ManageNiveau(Clerk).Insert(QString("4E%1").arg(n), t, 3, 1); }; }},
            {"level name", "niveau",
             [](const QString& t) { return [=] { ManageNiveau(Clerk).Modify(ManageNiveau::Read("6E"), t, 1); }; }},
            {"class code", "classe",
             [](const QString& t) { return [=] { ManageClasse(Clerk).Add(t, "Sixième C", "6E", 1, {}); }; }},
            {"class name", "classe",
             [](const QString& t) { return [=] { ManageClasse(Clerk).Modify(ManageClasse::Read("6EA"), t, "6E", 1, {}); }; }},
            {"room", "salle", [](const QString& t) { return [=] { ManageSalle(Clerk).Add(t, 40); }; }},
            {"room renamed", "salle",
             [](const QString& t) { return [=] { ManageSalle(Clerk).Modify(ManageSalle::Read(1), t, 40); }; }},
            {"bank", "banque", [this](const QString& t) { return [=, n = ++serial] { ManageBanque(Clerk).Add(t, QString("444%1").arg(n)); }; }},
            {"bank account", "banque", [this](const QString& t) { return [=, n = ++serial] { ManageBanque(Clerk).Add(QString("Banque de l'Est %1").arg(n), t); }; }},
            {"bank renamed", "banque",
             [](const QString& t) { return [=] { ManageBanque(Clerk).Modify(ManageBanque::Read(2), t, "222"); }; }},
            {"series", "series", [](const QString& t) { return [=] { ManageSerie(Clerk).Create(t); }; }},
            {"exam", "examens", [](const QString& t) { return [=] { ManageExamen(Clerk).Create(t, {}); }; }},
            {"fee", "frais",
             [](const QString& t) {
                 return [=] { CatalogueFrais::Creer(Clerk, t, 500000, 4, {{500000, QDate(2011, 10, 15)}}); };
             }},
            {"fee label", "frais",
             [](const QString& t) { return [=] { CatalogueFrais::Modifier(Clerk, CatalogueFrais::Lire(3), t, 3); }; }},
            {"reduction reason", "motif_reduction",
             [&](const QString& t) {
                 return [=, this] { GestionMotifReduction::Ajouter(t, GestionMotifReduction::Pourcentage, 0.25, desk); };
             }},
            {"expense category", "catcharge",
             [&](const QString& t) { return [=, this] { CategoriesCharge::Ajouter(desk, t, 0); }; }},
            {"expense category from the charges", "catcharge",
             [&](const QString& t) { return [=, this] { Charges::AjouterCategorie(desk, t); }; }},
            {"charge", "charge", [&](const QString& t) { return [=, this] { Charges::Ajouter(desk, t, 1, true); }; }},
            {"group", "groupeeleve", [](const QString& t) { return [=] { GestionGroupeEleve::Creer(t, Clerk); }; }},
            {"group renamed", "groupeeleve",
             [](const QString& t) { return [=] { GestionGroupeEleve::Renommer(GestionGroupeEleve::Lire(5), t, Clerk); }; }},
            {"new student's name", "personne",
             [this](const QString& t) {
                 return [=, n = ++serial] {
                     NouvelEleve eleve;
                     eleve.Matricule = QString("E1%1").arg(n);
                     eleve.Nom = "BELLA";
                     eleve.Prenom = t;
                     eleve.Classe = "6EA";
                     eleve.Enregistrer(Clerk);
                 };
             }},
            {"new student's matricule", "personne",
             [](const QString& t) {
                 return [=] {
                     NouvelEleve eleve;
                     eleve.Matricule = t;
                     eleve.Nom = "BELLA";
                     eleve.Classe = "6EA";
                     eleve.Enregistrer(Clerk);
                 };
             }},
            {"student renamed", "personne",
             [this](const QString& t) {
                 return [eleve = editedStudent(t)] { eleve.Enregistrer(Clerk, "Modification d'un élève"); };
             }},
            {"account's login", "utilisateur", [&](const QString& t) { return account(t, "Caisse neuf", false); }},
            {"account's name", "utilisateur", [&](const QString& t) { return account(QString("caisse9%1").arg(++serial), t, false); }},
            {"account renamed", "utilisateur", [&](const QString& t) { return account("caisse3", t, true); }},
        };
    }

    // Every text stored in the table, as the server holds it.
    QStringList storedTexts(const QString& table)
    {
        const SqlResult rows = year("SELECT * FROM " + table);
        QStringList texts;
        for (int row = 0; row < rows.size(); ++row)
            for (int column = 0; column < rows.columns.count(); ++column)
                if (rows.value(row, column).typeId() == QMetaType::QString)
                    texts << rows.value(row, column).toString();
        return texts;
    }

    UserSession desk;
    int serial = 0;
};

TEST_F(NamesShownAsTypedTest, ANameOrCodeThatWouldNotShowAsTypedIsRefusedByEverySaveAndNothingIsStored)
{
    const QList<NamedSave> cases = namedSaves();
    int visible = 0;
    for (const auto& c : cases) {
        for (const QString& text : falseNames()) {
            SCOPED_TRACE(std::string(c.what) + " " + QString::number(text.toUcs4().value(2), 16).toStdString());
            const QString before = checksum(c.table);
            const QString refusal = RefusalOf(c.save(text));
            EXPECT_TRUE(refusal.contains("caractère invisible") || refusal.contains("que d'accents"))
                << refusal.toStdString();
            EXPECT_TRUE(refusal.contains("Rien n'a été enregistré")) << refusal.toStdString();
            EXPECT_EQ(checksum(c.table), before);
            EXPECT_FALSE(dataModule->InTransaction());
        }
        // The same save with a name that shows as typed goes through.
        EXPECT_EQ(RefusalOf(c.save(QStringLiteral("Z%1").arg(++visible))), QString()) << c.what;
    }
}

// Each save, given an accent typed as a separate mark (E + U+0301), stores
// it composed; given a word mixing Latin and Cyrillic letters, refuses it
// naming the letter; given a name wholly Cyrillic or Greek, as a real
// person's may be, takes it, unless it is a code.
TEST_F(NamesShownAsTypedTest, EverySaveStoresNamesComposedRefusesMixedScriptsAndTakesCyrillicNames)
{
    const QString mark = QString(QChar(0x0301));
    for (const NamedSave& c : namedSaves()) {
        SCOPED_TRACE(c.what);
        const QString n = QString::number(++serial);
        ASSERT_EQ(RefusalOf(c.save("ZE" + mark + n)), QString());
        const QStringList stored = storedTexts(c.table);
        EXPECT_TRUE(stored.filter(QString::fromUtf8("ZÉ") + n).size() >= 1) << stored.join('|').toStdString();
        EXPECT_TRUE(stored.filter(mark).isEmpty());

        const struct {
            QString text;
            const char* named;  // the letter's code the refusal names; none when taken
        } texts[] = {
            {QString::fromUtf8("Z\u0410") + n, "U+0410"},                       // Cyrillic А after a Latin Z
            {QString::fromUtf8("\u0415N") + n, "U+0415"},                       // Cyrillic Е before a Latin N
            {QString::fromUtf8("Z\u039F") + n, "U+039F"},                       // Greek Ο after a Latin Z
            {QString::fromUtf8("\u0416\u0443\u043A") + n, c.code() ? "U+0416" : nullptr},   // Жук
            {QString::fromUtf8("\u0396\u03B5\u03CD\u03C2") + n, c.code() ? "U+0396" : nullptr},  // Ζεύς
        };
        for (const auto& t : texts) {
            SCOPED_TRACE(t.text.toStdString());
            const QString before = checksum(c.table);
            const QString refusal = RefusalOf(c.save(t.text));
            if (!t.named) {
                EXPECT_EQ(refusal, QString());
                EXPECT_TRUE(storedTexts(c.table).contains(t.text.normalized(QString::NormalizationForm_C)));
                continue;
            }
            EXPECT_TRUE(refusal.contains(t.named)) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains("Rien n'a été enregistré")) << refusal.toStdString();
            EXPECT_EQ(checksum(c.table), before);
        }
    }
}

// The check each form makes before its save, given a text that reads as a
// stored one (accents typed apart, look-alike Cyrillic or Greek letters):
// the text is taken for the stored one. A text that reads otherwise is free.
TEST_F(NamesShownAsTypedTest, ANameThatReadsAsAStoredOneIsTakenForIt)
{
    year("INSERT INTO examens (num, nom) VALUES (1, 'BEPC')");
    year("INSERT INTO series (num, nom) VALUES (1, 'Série C')");
    const QString cyrillicA = QString(QChar(0x0410)), cyrillicE = QString(QChar(0x0415)), cyrillicO = QString(QChar(0x043E));
    const struct {
        const char* what;
        std::function<bool(const QString&)> taken;
        QString lookAlike;
    } cases[] = {
        {"language code", [&](const QString& t) { return !ManageLangue(desk).CheckCreate(t, "Zz").isEmpty(); }, cyrillicE + "N"},
        {"language name", [&](const QString& t) { return !ManageLangue(desk).CheckCreate("ZZ", t).isEmpty(); },
         QString::fromUtf8("Franc\u0327ais")},
        {"language renamed", [&](const QString& t) { return !ManageLangue(desk).CheckModify("FR", t).isEmpty(); },
         cyrillicA + "nglais"},
        {"section", [&](const QString& t) { return !ManageSection(desk).CheckCreate("ZZ", t).isEmpty(); },
         "Francophone" + QString(QChar(0x0301))},
        {"level code", [](const QString& t) { return ManageNiveau(Clerk).NameOrCodeTaken(t, "Zz"); }, "6" + cyrillicE},
        {"level name", [](const QString& t) { return ManageNiveau(Clerk).NameOrCodeTaken("ZZ", t); },
         QString::fromUtf8("Sixie\u0300me")},
        {"class code", [](const QString& t) { return ManageClasse(Clerk).CodeOrLabelTaken(t, "Zz"); },
         "6" + cyrillicE + cyrillicA},
        {"class name", [](const QString& t) { return ManageClasse(Clerk).CodeOrLabelTaken("ZZ", t); },
         QString::fromUtf8("Sixième ") + cyrillicA},
        {"room", [](const QString& t) { return ManageSalle(Clerk).NameTaken(t); }, QString::fromUtf8("S\u0430lle 1")},
        {"bank", [](const QString& t) { return ManageBanque(Clerk).NameOrAccountTaken(t, "999"); },
         QString::fromUtf8("C\u0430isse")},
        {"series", [](const QString& t) { return ManageSerie(Clerk).NameTaken(t); }, QString::fromUtf8("S\u00e9rie \u0421")},
        {"exam", [](const QString& t) { return ManageExamen(Clerk).NameTaken(t); },
         QString::fromUtf8("\u0412\u0415\u0420\u0421")},  // ВЕРС, wholly Cyrillic
        {"fee", [](const QString& t) { return CatalogueFrais::LibelleExiste(t); }, "Pensi" + cyrillicO + "n"},
        {"reduction reason",
         [](const QString& t) { return !GestionMotifReduction::Verifier(t, GestionMotifReduction::Pourcentage, 0.5, 0).isEmpty(); },
         "B" + cyrillicO + "urse"},
        {"expense category", [](const QString& t) { return !CategoriesCharge::Verifier(t, 0, 0).isEmpty(); },
         cyrillicE + "ntretien"},
        {"charge", [](const QString& t) { return !Charges::Verifier(t, 1, 0).isEmpty(); }, QString::fromUtf8("N\u0435ttoyage")},
        {"group", [](const QString& t) { return !GestionGroupeEleve::VerifierNom(t, 0).isEmpty(); },
         QString::fromUtf8("Fr\u0430trie")},
        {"student", [](const QString& t) { return ElevesHomonymes::Existe(t, "Jean"); }, cyrillicA + "BENA"},
        {"student, accent apart", [](const QString& t) { return ElevesHomonymes::Existe(t, "Jean"); },
         QString::fromUtf8("ABE\u0301NA")},
        {"login", [](const QString& t) { return UserAccounts::LoginExists(t); }, "c" + QString(QChar(0x0430)) + "isse3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.taken(c.lookAlike)) << c.lookAlike.toStdString();
        EXPECT_FALSE(c.taken("Zq8")) << "a text that reads otherwise";
    }
}

// The characters a keyboard, a phone or a word processor types in place of
// plain ones, each with the plain text it stands in for.
struct TypedInPlace {
    QString plain;
    QString typed;
    const char* code;  // the character's code, as a code's refusal names it
};
QList<TypedInPlace> typedInPlace()
{
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    return {
        {"'", u("\u2019"), "U+2019"},         {"'", u("\u2018"), "U+2018"},
        {"'", u("\u02BC"), "U+02BC"},         {"-", u("\u2010"), "U+2010"},
        {"-", u("\u2011"), "U+2011"},         {"-", u("\u2212"), "U+2212"},
        {"A", u("\uFF21"), "U+FF21"},         {"A", QString::fromUcs4(U"\U0001D5A0"), "U+1D5A0"},
        {"A", u("\u0410"), "U+0410"},         {"I", u("\u2160"), "U+2160"},
        {"fi", u("\uFB01"), "U+FB01"},        {"1", u("\uFF11"), "U+FF11"},
    };
}

// Every save that keeps a record's name unique, given a name that reads as
// one stored (a typographic apostrophe or dash, a fullwidth, mathematical or
// Cyrillic letter, a roman numeral, a ligature), in either order: the
// second is refused under the name's lock, in the program's words, and
// nothing is written.
TEST_F(NamesShownAsTypedTest, EverySaveOfAUniqueNameRefusesOneThatReadsAsAStoredOneInEitherOrder)
{
    const struct {
        const char* what;
        const char* table;
        std::function<void(const QString&)> save;
    } saves[] = {
        {"language name", "langue", [&](const QString& t) { ManageLangue(desk).Create(QString("L%1").arg(++serial), t); }},
        {"section name", "section",
         [&](const QString& t) { ManageSection(desk).Create(QString("S%1").arg(++serial), t, 2); }},
        {"level name", "niveau", [&](const QString& t) { ManageNiveau(Clerk).Add(QString("N%1").arg(++serial), t, 3, 1); }},
        {"class name", "classe",
         [&](const QString& t) { ManageClasse(Clerk).Add(QString("C%1").arg(++serial), t, "6E", 1, {}); }},
        {"room", "salle", [](const QString& t) { ManageSalle(Clerk).Add(t, 40); }},
        {"bank", "banque", [&](const QString& t) { ManageBanque(Clerk).Add(t, QString("55%1").arg(++serial)); }},
        {"bank account", "banque",
         [&](const QString& t) { ManageBanque(Clerk).Add(QString("Banque %1").arg(++serial), t); }},
        {"series", "series", [](const QString& t) { ManageSerie(Clerk).Create(t); }},
        {"exam", "examens", [](const QString& t) { ManageExamen(Clerk).Create(t, {}); }},
        {"fee", "frais", [](const QString& t) { CatalogueFrais::Creer(Clerk, t, 500000, 4, {{500000, QDate(2011, 10, 15)}}); }},
        {"reduction reason", "motif_reduction",
         [&](const QString& t) { GestionMotifReduction::Ajouter(t, GestionMotifReduction::Pourcentage, 0.25, desk); }},
        {"expense category", "catcharge", [&](const QString& t) { CategoriesCharge::Ajouter(desk, t, 0); }},
        {"charge", "charge", [&](const QString& t) { Charges::Ajouter(desk, t, 1, true); }},
        {"group", "groupeeleve", [](const QString& t) { GestionGroupeEleve::Creer(t, Clerk); }},
    };
    for (const auto& save : saves) {
        for (const TypedInPlace& c : typedInPlace()) {
            for (const bool plainFirst : {true, false}) {
                // A name holding the plain text, and the same with the
                // character typed in its place (a word of its own, so that a
                // Cyrillic letter mixes no script).
                const int n = ++serial;
                const QString plain = QStringLiteral("Z%1 %2 fi").arg(n).arg(c.plain);
                const QString typed = QStringLiteral("Z%1 %2 fi").arg(n).arg(c.typed);
                const QString first = plainFirst ? plain : typed;
                const QString second = plainFirst ? typed : plain;
                SCOPED_TRACE(std::string(save.what) + " " + c.code + " " + first.toStdString() + " then "
                             + second.toStdString());
                ASSERT_EQ(RefusalOf([&] { save.save(first); }), QString());
                const QString before = checksum(save.table);
                const QString refusal = RefusalOf([&] { save.save(second); });
                EXPECT_TRUE(refusal.contains(QStringLiteral("se lit comme « %1 »").arg(first))) << refusal.toStdString();
                EXPECT_EQ(checksum(save.table), before);
                EXPECT_FALSE(dataModule->InTransaction());
            }
        }
    }
}

// Every code, login and matricule, given a character typed in place of a
// plain one (fullwidth, mathematical, roman numeral, ligature, typographic
// dash or apostrophe), is refused naming it, and nothing is written: a
// receipt's language is told by its code "EN", which "ＥN" is not.
TEST_F(NamesShownAsTypedTest, EveryCodeRefusesACharacterTypedInPlaceOfAPlainOne)
{
    for (const NamedSave& save : namedSaves()) {
        if (!save.code())
            continue;
        for (const TypedInPlace& c : typedInPlace()) {
            const QString code = QStringLiteral("6") + c.typed + QString::number(++serial);
            SCOPED_TRACE(std::string(save.what) + " " + code.toStdString());
            const QString before = checksum(save.table);
            const QString refusal = RefusalOf(save.save(code));
            EXPECT_TRUE(refusal.contains(c.code)) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains("Rien n'a été enregistré")) << refusal.toStdString();
            EXPECT_EQ(checksum(save.table), before);
        }
        // The plain code goes through, an accented Latin letter and a French
        // keyboard's own sign too.
        EXPECT_EQ(RefusalOf(save.save(QString::fromUtf8("6É-'°%1").arg(++serial))), QString()) << save.what;
    }
}

// A person's name holds a letter (a formula cell's "0" is no surname), and
// an unpaired surrogate or a noncharacter is refused as an invisible
// character is; a room or a class may still be called "12".
TEST_F(NamesShownAsTypedTest, APersonsNameHoldsALetterAndBrokenCharactersAreRefused)
{
    for (const NamedSave& save : namedSaves()) {
        SCOPED_TRACE(save.what);
        const bool person = QString(save.what).contains("student's name") || QString(save.what) == "student renamed"
                            || QString(save.what).contains("account's name") || QString(save.what) == "account renamed";
        const QString digits = QString::number(700 + ++serial);
        const QString refusal = RefusalOf(save.save(digits));
        if (person)
            EXPECT_TRUE(refusal.contains("ne contient aucune lettre")) << refusal.toStdString();
        else
            EXPECT_EQ(refusal, QString());
        for (const QString& broken : {QStringLiteral("Z") + QChar(0xD800) + QString::number(++serial),
                                      QStringLiteral("Z") + QChar(0xFFFE), QStringLiteral("Z") + QChar(0xFDD0),
                                      QStringLiteral("Z") + QChar(0xFFFD)}) {
            const QString before = checksum(save.table);
            const QString refused = RefusalOf(save.save(broken));
            EXPECT_TRUE(refused.contains("caractère invisible")) << refused.toStdString();
            EXPECT_EQ(checksum(save.table), before);
        }
    }
}

// The namesake question about a student reads his name as a reader does:
// each look-alike of a stored name is asked about, in either order.
TEST_F(NamesShownAsTypedTest, AStudentsNameTypedWithLookAlikesIsAskedAboutInEitherOrder)
{
    for (const TypedInPlace& c : typedInPlace()) {
        const QString plain = QStringLiteral("N%1DI%2 Afia").arg(c.plain).arg(++serial);
        QString typed = plain;
        typed.replace(typed.indexOf(c.plain), c.plain.size(), c.typed);
        for (const auto& [stored, asked] : {std::pair{plain, typed}, std::pair{typed, plain}}) {
            SCOPED_TRACE(stored.toStdString() + " / " + asked.toStdString());
            year("DELETE FROM eleve WHERE mat = 'E900'");
            year("DELETE FROM personne WHERE mat = 'E900'");
            year("INSERT INTO personne (mat, nom, pnom) VALUES ('E900', ?, 'Rose')", {stored});
            year("INSERT INTO eleve (mat, idclasse, dnais) VALUES ('E900', '6EA', '2000-01-15')");
            EXPECT_TRUE(ElevesHomonymes::Existe(asked, "Rose"));
            EXPECT_FALSE(ElevesHomonymes::Existe(asked, "Rosa"));
        }
    }
}

// Two rooms an earlier version stored that now read as one ("SALLE I" and
// "SALLE Ⅰ") stay as they are: each may be edited keeping its name, by the
// form's check and at the door alike, and no other room takes that name.
TEST_F(NamesShownAsTypedTest, RecordsStoredEarlierThatReadAsOneStayEditableAndTheirNameStaysTaken)
{
    year("INSERT INTO salle (id, nom, capacite) VALUES (7, 'SALLE I', 30), (8, ?, 30)", {QString::fromUtf8("SALLE \u2160")});
    EXPECT_FALSE(ManageSalle(Clerk).NameTaken(QString::fromUtf8("SALLE \u2160"), 8));
    EXPECT_EQ(RefusalOf([] { ManageSalle(Clerk).Modify(ManageSalle::Read(8), QString::fromUtf8("SALLE \u2160"), 50); }),
              QString());
    EXPECT_EQ(year("SELECT capacite FROM salle WHERE id = 8").value(0, 0).toInt(), 50);
    EXPECT_TRUE(ManageSalle(Clerk).NameTaken("Salle i", 1));
    const QString refusal = RefusalOf([] { ManageSalle(Clerk).Modify(ManageSalle::Read(1), "Salle i", 40); });
    EXPECT_TRUE(refusal.contains("se lit comme")) << refusal.toStdString();
    EXPECT_EQ(year("SELECT nom FROM salle WHERE id = 1").value(0, 0).toString(), "Salle 1");
}

// The tables' collation takes every character beyond the first 65,536 for
// one another ("Salle 😀" and "Salle 🏫"), which no reader does: the key
// tells them apart, and the unique key, the last guard, refuses the second
// in French, as a value already stored, never in the server's words.
TEST_F(NamesShownAsTypedTest, ANameOnlyTheServersKeyTakesForAStoredOneIsToldAsADuplicateInFrench)
{
    const QString first = QString::fromUcs4(U"Salle \U0001F600");
    const QString second = QString::fromUcs4(U"Salle \U0001F3EB");
    EXPECT_FALSE(ManageSalle(Clerk).NameTaken(second));
    ASSERT_EQ(RefusalOf([&] { ManageSalle(Clerk).Add(first, 30); }), QString());
    const QString before = checksum("salle");
    const QString refusal = RefusalOf([&] { ManageSalle(Clerk).Add(second, 30); });
    EXPECT_TRUE(refusal.contains("est déjà enregistrée")) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains("Duplicate")) << refusal.toStdString();
    EXPECT_EQ(checksum("salle"), before);
}

// The message names the character that cannot be seen, where it sits.
TEST_F(NamesShownAsTypedTest, TheRefusalShowsWhereTheInvisibleCharacterSits)
{
    const QString refusal = RefusalOf([] { ManageSalle(Clerk).Add(QString::fromUtf8("Salle\u200b 1"), 40); });
    EXPECT_TRUE(refusal.startsWith("« Salle[U+200B] 1 » contient un caractère invisible")) << refusal.toStdString();
}

// A save that stores a name and forgets to declare it at its door is refused,
// whatever it would store: its first test run shows the omission. Which
// saves store names is their catalogue entry's to say, re-enrolment's too;
// a save declaring names its entry does not store is refused as well.
TEST_F(NamesShownAsTypedTest, ASaveOfANamedRecordThatDeclaresNoNameIsRefused)
{
    const QString refusal = RefusalOf([] {
        SaveCall(Write::RoomCreation, Clerk).Run([](GuardedWrite& door) {
            door.Enter();
            KVDataModule->Year().run("INSERT INTO salle (nom, capacite) VALUES ('Salle 9', 30)");
        });
    });
    EXPECT_TRUE(refusal.contains("les noms à vérifier n'ont pas été fournis")) << refusal.toStdString();
    EXPECT_EQ(year("SELECT COUNT(*) FROM salle WHERE nom = 'Salle 9'").value(0, 0).toInt(), 0);

    EXPECT_TRUE(WriteCatalogue::Of(Write::FormerStudentEnrolment).storesNames());
    for (const WriteEntry& entry : WriteCatalogue::Entries()) {
        SCOPED_TRACE(entry.name.toStdString());
        const QString refused = refusalAtDoor(entry, [&](GuardedWrite& door) {
            if (entry.needs(WriteLock::StudentName))
                door.GivingStudentNames({});
            if (!entry.storesNames())
                door.Named({QStringLiteral("Salle 9")});
            door.Enter();
        });
        EXPECT_TRUE(refused.contains(entry.storesNames() ? "les noms à vérifier n'ont pas été fournis"
                                                         : "vérifie des noms que le catalogue"))
            << refused.toStdString();
    }
}

// Which names a record keeps unique is its catalogue entry's to say: a save
// that forgets one at its door is refused before it writes, whatever it
// would store, so that its first test run shows the omission.
TEST_F(NamesShownAsTypedTest, ASaveThatForgetsAUniqueNameItsEntryDeclaresIsRefused)
{
    int declared = 0;
    for (const WriteEntry& entry : WriteCatalogue::Entries()) {
        if (!entry.unique.declared())
            continue;
        ++declared;
        SCOPED_TRACE(entry.name.toStdString());
        const QString refused = refusalAtDoor(
            entry, [](GuardedWrite& door) { door.Named({QStringLiteral("Salle 9")}).Enter(); });
        EXPECT_TRUE(refused.contains("ne donne pas les noms que le catalogue")) << refused.toStdString();
    }
    EXPECT_GE(declared, 28);
}

} // namespace
