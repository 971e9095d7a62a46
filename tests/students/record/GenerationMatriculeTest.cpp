/*
 * Tests the student-number format form and the `GenerationMatricule` save path behind it. The
 * fixture drives the form's combo boxes, part widgets and save button, then reads the
 * `generation_matricule` table and the collected messages. The tests cover several cases: one row
 * kept per scope, refusal when another desk changed or deleted the scope since it was read, a
 * commit whose reply is lost, and the length and content checks that refuse a format. Each test
 * starts on a fresh form over the fixture's session.
 */
#include "data/MarkedSave.h"
#include "platform/sql/AppError.h"
#include "data/entities/UniteCParamMatricule.h"
#include "students/record/GenerationMatricule.h"
#include "students/StudentFixture.h"
#include "students/record/UniteGenerationMatricule.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

class GenerationMatriculeTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        form = std::make_unique<TFormGenerationMatricule>(session);
    }

    // Setting the index alone does not emit `activated`, which Qt emits only on user choice. The
    // form's reactions hang on that signal, so it is raised by hand after the index is set.
    void choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        Q_EMIT list->activated(index);
    }

    // Scope index 3 is the class scope, as the first test's stored level "3" shows. The level must
    // be chosen before the class list holds the wanted class, so the three choices go in this
    // order.
    void chooseClass(const QString& code)
    {
        choose(form->ComboBoxPortee, 3);
        choose(form->ComboBoxNiveau, form->ComboBoxNiveau->findText(QStringLiteral("Sixième"), Qt::MatchContains));
        choose(form->ComboBoxClasse, form->ComboBoxClasse->findText(code, Qt::MatchContains));
    }

    // Mode index 2 marks a part as generated. The character class and the min/max lengths are only
    // set on the widgets here and are read by the form at save time.
    void generated(const TFormGenerationMatricule::PartWidgets& part, int charClass, int min, int max)
    {
        part.mode->setCurrentIndex(2);
        part.charClass->setCurrentIndex(charClass);
        part.min->setValue(min);
        part.max->setValue(max);
    }

    // Mode index 1 marks a part as a fixed text taken from the value field.
    void fixed(const TFormGenerationMatricule::PartWidgets& part, const QString& text)
    {
        part.mode->setCurrentIndex(1);
        part.value->setText(text);
    }

    int formats() { return count("SELECT COUNT(*) FROM generation_matricule"); }

    std::unique_ptr<TFormGenerationMatricule> form;
};

// The second save, with a 3–5 suffix, must replace the first 4–4 row rather than add one. The
// infix, never touched, is stored as "#", and the generated suffix as "*".
TEST_F(GenerationMatriculeTest, SavingAClassFormatTwiceKeepsOneRowForTheScope)
{
    chooseClass(QStringLiteral("Sixième B"));
    fixed(form->Prefixe, QStringLiteral("LYC"));
    generated(form->Suffixe, 2, 4, 4);
    form->ButtonEnregistrer->click();
    generated(form->Suffixe, 2, 3, 5);
    form->ButtonEnregistrer->click();

    const SqlResult rows = year("SELECT level, code_entite, prefixe, infixe, suffixe, suffixe_min, suffixe_max, "
                                "suffixe_char FROM generation_matricule");
    ASSERT_EQ(rows.size(), 1) << messageTexts().join("|").toStdString();
    EXPECT_EQ(rows.text("level"), "3");
    EXPECT_EQ(rows.text("code_entite"), "6B");
    EXPECT_EQ(rows.text("prefixe"), "LYC");
    EXPECT_EQ(rows.text("infixe"), "#");
    EXPECT_EQ(rows.text("suffixe"), "*");
    EXPECT_EQ(rows.value("suffixe_min").toInt(), 3);
    EXPECT_EQ(rows.value("suffixe_max").toInt(), 5);
    EXPECT_EQ(rows.text("suffixe_char"), "2");
    EXPECT_TRUE(messages.isEmpty());

    // Choosing the class again shows what is stored, with a sample.
    choose(form->ComboBoxClasse, form->ComboBoxClasse->currentIndex());
    EXPECT_EQ(form->Prefixe.mode->currentIndex(), 1);
    EXPECT_EQ(form->Prefixe.value->text(), "LYC");
    EXPECT_EQ(form->Suffixe.max->value(), 5);
    EXPECT_TRUE(form->EditExemple->text().startsWith("LYC"));
}

// A section's, a level's or a class's format, its form open while another
// desk stores a format for the same scope, or deletes the scope's record:
// nothing is written over the other desk's prefix, nor for a record gone.
TEST_F(GenerationMatriculeTest, AScopesFormatIsNotSavedOverAnotherDesksNorForARecordDeletedMeanwhile)
{
    const struct {
        const char* level;
        const char* code;
        const char* deletion;
        QString gone;
    } scopes[] = {
        {"1", "FR", "DELETE FROM section WHERE code = 'FR'", "Cette section n'existe plus"},
        {"2", "6E", "DELETE FROM niveau WHERE code = '6E'", "Ce niveau n'existe plus"},
        {"3", "6A", "DELETE FROM classe WHERE code = '6A'", "Cette classe n'existe plus"},
    };
    // Each scope is run twice: once against a format another desk inserted after the read, once
    // against the scope's own record deleted after the read.
    for (const auto& scope : scopes) {
        SCOPED_TRACE(scope.level);
        const TCParamMatricule format(QStringLiteral("A"), 0, 0, QStringLiteral("0"), QStringLiteral("#"), 0, 0,
                                      QStringLiteral("0"), QStringLiteral("*"), 3, 3, QStringLiteral("0"),
                                      QStringLiteral("0"), scope.level, scope.code);
        const struct {
            QString statement;  // the other desk's
            QVariantList values;
            QString told;
            QString stored;     // the prefixes of the scope's formats afterwards
        } meanwhile[] = {
            {"INSERT INTO generation_matricule (prefixe, level, code_entite) VALUES ('B', ?, ?)",
             {scope.level, scope.code}, GenerationMatricule::FormatChangedElsewhere, "B"},
            {scope.deletion, {}, scope.gone, ""},
        };
        for (const auto& other : meanwhile) {
            // The read is taken before the other desk acts. `Enregistrer` gets it so it can tell
            // that the stored state has moved on since then.
            const std::optional<RecordAsRead> lu = GenerationMatricule::FormatLu(scope.level, scope.code);
            ASSERT_TRUE(lu.has_value());
            // Runs on the fixture's own connection, standing for the other desk.
            year(other.statement, other.values);
            try {
                GenerationMatricule::Enregistrer(session.Login, format, lu);
                ADD_FAILURE() << "saved";
            } catch (const AppError& error) {
                EXPECT_TRUE(error.message().startsWith(other.told)) << error.message().toStdString();
            }
            // After the refusal, only the other desk's "B" is left, or nothing when the scope was
            // deleted. `IFNULL` turns an empty `GROUP_CONCAT` into "".
            EXPECT_EQ(year("SELECT IFNULL(GROUP_CONCAT(prefixe), '') AS p FROM generation_matricule").text("p"),
                      other.stored);
            // Empties the table so the next case reads a scope with no format.
            year("DELETE FROM generation_matricule");
        }
    }
}

// The network fails after the new format's commit reached the server: the
// server wrote it, its reply was lost. Asked at once, the server says it
// holds it: the save is told as any other.
TEST_F(GenerationMatriculeTest, FormatWhoseReplyIsLostIsFoundSavedOnce)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    chooseClass(QStringLiteral("Sixième B"));
    fixed(form->Prefixe, QStringLiteral("LYC"));
    generated(form->Suffixe, 2, 4, 4);
    // The relay lets the commit through, then cuts the connection before the reply arrives. The
    // save must find its own row on the server and report nothing.
    relay->cutAfterCommit();
    form->ButtonEnregistrer->click();

    EXPECT_TRUE(relay->hasCut());
    EXPECT_EQ(messageTexts(), QStringList()) << messageTexts().join(" / ").toStdString();
    EXPECT_EQ(formats(), 1);
}

// The same when the server cannot be asked then: the user is told to check.
// Written again, the scope would hold two formats, and a later edit would
// change only one.
TEST_F(GenerationMatriculeTest, FormatWhoseReplyIsLostIsSavedOnceAndTheUserIsToldToCheck)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    chooseClass(QStringLiteral("Sixième B"));
    fixed(form->Prefixe, QStringLiteral("LYC"));
    generated(form->Suffixe, 2, 4, 4);
    // Here the relay also refuses new connections after the cut, so the save cannot check what the
    // server holds.
    relay->cutAfterCommit(MariaDbRelay::AfterCut::RefuseConnections);
    form->ButtonEnregistrer->click();

    EXPECT_TRUE(relay->hasCut());
    relay->acceptConnections();
    // Counts once connections are accepted again; the single row shows the lost save was not
    // written twice.
    EXPECT_EQ(settledCount("SELECT COUNT(*) FROM generation_matricule", 1), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("l'opération a peut-être été enregistrée")) << messages[0].text.toStdString();
    EXPECT_FALSE(messages[0].text.contains("rien de cette opération"));
    EXPECT_FALSE(messages[0].text.contains("annulée"));

    // Saved again before he could look: the format is his own save, found
    // stored, not another desk's; the form then holds it, and the next save
    // changes the same row.
    generated(form->Suffixe, 2, 3, 5);
    messages.clear();
    form->ButtonEnregistrer->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(OwnLostSaveChangedTheRecord())) << messages[0].text.toStdString();
    EXPECT_FALSE(messages[0].text.contains("autre poste")) << messages[0].text.toStdString();
    EXPECT_EQ(formats(), 1);
    form->ButtonEnregistrer->click();
    EXPECT_EQ(formats(), 1);
    EXPECT_EQ(year("SELECT suffixe_min FROM generation_matricule").value(0, 0).toInt(), 3);
}

TEST_F(GenerationMatriculeTest, FormatsTheGeneratorCouldNeverFillAreRefused)
{
    struct Case {
        const char* name;
        int min;
        int max;
        QString prefix;
        bool refused;
    };
    // The bounds traced by these cases: a 20-character fixed prefix plus a 10-character suffix (30
    // in all) is accepted, while 16 plus 15 (31) is refused. A suffix max of 21 is refused on its
    // own, and a min of 0 or a min above the max is refused.
    const QList<Case> cases{
        {"min of 0", 0, 3, "A", true},
        {"min above max", 4, 3, "A", true},
        {"max beyond the part", 1, 21, "A", true},
        {"longer than a matricule", 15, 15, "ABCDEFGHIJKLMNOP", true},
        {"fits exactly", 10, 10, "ABCDEFGHIJKLMNOPQRST", false},
        {"one character", 1, 1, "A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        year("DELETE FROM generation_matricule");
        // Shown again without the format the last case saved.
        choose(form->ComboBoxPortee, 0);
        messages.clear();
        fixed(form->Prefixe, c.prefix);
        generated(form->Suffixe, 2, c.min, c.max);
        form->ButtonEnregistrer->click();
        // A refused format writes no row and raises exactly one warning; an accepted one writes a
        // row and raises no message.
        EXPECT_EQ(formats(), c.refused ? 0 : 1);
        ASSERT_EQ(messages.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(messages[0].kind, MessageKind::Warning);
        }
    }
}

TEST_F(GenerationMatriculeTest, AFormatWithoutGeneratedPartOrWithABlankValueIsRefused)
{
    // The first save has only a fixed prefix and is refused for lacking a generated part. The
    // second adds a generated suffix but a blank infix value, which is refused too.
    choose(form->ComboBoxPortee, 0);
    fixed(form->Prefixe, QStringLiteral("LYC"));
    form->ButtonEnregistrer->click();
    fixed(form->Infixe, QStringLiteral("   "));
    generated(form->Suffixe, 0, 2, 3);
    form->ButtonEnregistrer->click();

    EXPECT_EQ(formats(), 0);
    EXPECT_EQ(messageTexts(),
              QStringList({"Au moins une composante (Préfixe, Infixe ou Suffixe) doit être générée. Veuillez que "
                           "c'est le cas",
                           "Vous devez saisir la valeur de l'infixe."}));
}

TEST_F(GenerationMatriculeTest, LengthCheckNamesThePartAtFault)
{
    // With the prefix minimum at 3, the check names the prefix. Lowering it to 2, the next
    // argument's value, clears every complaint.
    TCParamMatricule format("*", 3, 2, "2", "#", 0, 0, "0", "#", 0, 0, "0", "0", "0", "####");
    EXPECT_TRUE(GenerationMatricule::VerifierLongueurs(format).contains("du préfixe"));
    format.SetPrefixeMin(2);
    EXPECT_TRUE(GenerationMatricule::VerifierLongueurs(format).isEmpty());
}

} // namespace
