/*
 * Tests matricule generation. The fixture stores one language, section ESG, levels 6E and 5E, and
 * classes 6A, 6B (level 6E) and 5A (level 5E). Helpers store formats and add persons or students.
 * The tests cover picking the narrowest stored format, from class through level and section to
 * school, and the running number that follows the highest matricule and skips taken ones. They
 * also cover random parts, the error when a format is full, fixed text taken literally, the
 * finders, and MatriculeBatch giving what repeated Generate calls give.
 */
#include "data/entities/MatriculeBatch.h"
#include "data/text/TextUtils.h"
#include "data/entities/UniteCParamMatricule.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QMap>
#include <QRegularExpression>

#include <functional>

#include <set>

namespace {

// A format with a fixed prefix, no infix and a running digit suffix of the width given.
TCParamMatricule runningFormat(const QString& prefixe, int width, const QString& level = "0",
                               const QString& code = "####")
{
    // Level "0" with code "####" is the school scope, and suffixe_serie "0" picks the running
    // number; NarrowestScopeWins and FindersReadTheStoredFormat bear both out.
    return TCParamMatricule(prefixe, 0, 0, "0", "#", 0, 0, "0", "*", width, width, "2", "0", level, code);
}

class UniteCParamMatriculeTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        year("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français')");
        year("INSERT INTO section (id, code, libelle, id_langue) VALUES (1, 'ESG', 'Général', 1)");
        year("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1), ('5E', 'Cinquième', 2, 1)");
        year("INSERT INTO classe (code, lib, niv) VALUES ('6A', '6e A', '6E'), ('6B', '6e B', '6E'), ('5A', '5e A', '5E')");
    }

    void addFormat(const TCParamMatricule& f)
    {
        // Binds every field in column order, so stored rows match the format built in the test.
        year("INSERT INTO generation_matricule (prefixe, prefixe_min, prefixe_max, prefixe_char, infixe, infixe_min, "
             "infixe_max, infixe_char, suffixe, suffixe_min, suffixe_max, suffixe_char, suffixe_serie, level, code_entite) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {f.GetPrefixe(), f.GetPrefixeMin(), f.GetPrefixeMax(), f.GetPrefixeChar(), f.GetInfixe(), f.GetInfixeMin(),
              f.GetInfixeMax(), f.GetInfixeChar(), f.GetSuffixe(), f.GetSuffixeMin(), f.GetSuffixeMax(),
              f.GetSuffixeChar(), f.GetSuffixeSerie(), f.GetLevel(), f.GetCodeEntite()});
    }

    void addPerson(const QString& mat) { year("INSERT INTO personne (mat, nom) VALUES (?, 'NOM')", {mat}); }

    // Undoes addStudent for each matricule, removing the student row and then the person row.
    void removeStudents(const QStringList& mats)
    {
        for (const QString& mat : mats) {
            year("DELETE FROM eleve WHERE mat = ?", {mat});
            year("DELETE FROM personne WHERE mat = ?", {mat});
        }
    }

    void addStudent(const QString& mat, const QString& classe)
    {
        addPerson(mat);
        year("INSERT INTO eleve (mat, idclasse) VALUES (?, ?)", {mat, classe});
    }
};

TEST_F(UniteCParamMatriculeTest, BuiltInFormatGivesYearLetterAndRunningNumber)
{
    // With no stored format, the built-in one applies; here it gives "12", a letter and three
    // digits.
    const QString first = TCParamMatricule::Generate("6A", Year, false);
    EXPECT_TRUE(QRegularExpression("^12[A-Z]001$").match(first).hasMatch()) << first.toStdString();

    // Whatever letter is drawn, its highest matricule is 007.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        addPerson(QStringLiteral("12") + QLatin1Char(letter) + QStringLiteral("007"));
    // All 26 letters already hold 007, so whichever letter is drawn, the next number is 008.
    const QString next = TCParamMatricule::Generate("6A", Year, false);
    EXPECT_TRUE(QRegularExpression("^12[A-Z]008$").match(next).hasMatch()) << next.toStdString();
}

TEST_F(UniteCParamMatriculeTest, NarrowestScopeWins)
{
    addFormat(runningFormat("C", 2, "3", "6A"));
    addFormat(runningFormat("N", 2, "2", "6E"));
    addFormat(runningFormat("S", 2, "1", "ESG"));
    addFormat(runningFormat("G", 2, "0", "####"));

    struct Step {
        QString classe;
        QString expected;
        QString thenDeleteLevel;
    };
    const Step steps[] = {
        {"6A", "C01", "3"},  // the class's own format, then without it...
        {"6A", "N01", "2"},  // ...its level's, then...
        {"6A", "S01", "1"},  // ...its section's, then...
        {"6A", "G01", ""},   // ...the school's
    };
    // Neither 5A nor level 5E has a format of its own, so section ESG's "S" format applies,
    // starting at 01 over two digits.
    EXPECT_EQ(TCParamMatricule::Generate("5A", Year, false), "S01");  // no class or level format of its own
    for (const Step& step : steps) {
        EXPECT_EQ(TCParamMatricule::Generate(step.classe, Year, false), step.expected);
        // Deleting the level that answered leaves the next wider scope to answer at the following
        // step.
        if (!step.thenDeleteLevel.isEmpty())
            year("DELETE FROM generation_matricule WHERE level = ?", {step.thenDeleteLevel});
    }
}

TEST_F(UniteCParamMatriculeTest, RunningNumberFollowsTheHighestAndSkipsTakenOnes)
{
    const TCParamMatricule school = runningFormat("ELV", 4);
    EXPECT_EQ(TCParamMatricule::Generate(school, false), "ELV0001");
    addPerson("ELV0041");
    // The highest on file is 41, so the result is 41 + 1 padded to width 4.
    EXPECT_EQ(TCParamMatricule::Generate(school, false), "ELV0042");

    // Counted over the class's students only: ELV0042 belongs to a student of
    // another class, so it is taken but not counted.
    const TCParamMatricule classe = runningFormat("ELV", 4, "3", "6A");
    addStudent("ELV0040", "6A");
    addStudent("ELV0042", "6B");
    // Counting over 6A only, the highest is 0040. 0041 is held by a person and 0042 by a 6B
    // student, so the result is 0043.
    EXPECT_EQ(TCParamMatricule::Generate(classe, false), "ELV0043");
    // A sample reads the running number but not who holds the result.
    EXPECT_EQ(TCParamMatricule::Generate(classe, true), "ELV0041");
}

TEST_F(UniteCParamMatriculeTest, LevelAndSectionScopesCountTheirStudents)
{
    addStudent("N007", "6B");
    addStudent("N050", "5A");
    // 6B belongs to 6E, so N007 counts and N050 in 5A does not, giving N008. Section ESG covers
    // both classes, so N050 + 1 gives N051.
    EXPECT_EQ(TCParamMatricule::Generate(runningFormat("N", 3, "2", "6E"), false), "N008");
    EXPECT_EQ(TCParamMatricule::Generate(runningFormat("N", 3, "1", "ESG"), false), "N051");
}

TEST_F(UniteCParamMatriculeTest, RandomPartsTakeEveryLengthOfTheirBounds)
{
    // The prefix is random, with a length between 2 and 4; the other parts add nothing.
    const TCParamMatricule letters("*", 2, 4, "1", "#", 0, 0, "0", "#", 0, 0, "0", "1", "0", "####");
    std::set<qsizetype> lengths;
    for (int i = 0; i < 300; ++i) {
        const QString matricule = TCParamMatricule::Generate(letters, true);
        EXPECT_TRUE(QRegularExpression("^[A-Z]{2,4}$").match(matricule).hasMatch()) << matricule.toStdString();
        lengths.insert(matricule.size());
    }
    // 300 draws make it very unlikely that any length in the range is never produced.
    EXPECT_EQ(lengths, (std::set<qsizetype>{2, 3, 4}));
}

TEST_F(UniteCParamMatriculeTest, AFormatWithNoFreeMatriculeStopsWithAnError)
{
    const QString message = QStringLiteral("Impossible de générer un matricule : le format ne laisse plus de matricule libre.");
    // A running number that no longer fits its width.
    addPerson("ELV9");
    try {
        // ELV9 is the highest at width 1, and 9 + 1 = 10 needs two digits.
        TCParamMatricule::Generate(runningFormat("ELV", 1), false);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), message);
    }

    // A random digit whose ten values are all taken.
    for (int digit = 0; digit <= 9; ++digit)
        addPerson(QStringLiteral("Z%1").arg(digit));
    // suffixe_serie "1" makes the one-digit suffix random. Z0 to Z9 are all taken, so a real draw
    // fails, while a sample does not check holders and still returns two characters.
    const TCParamMatricule oneDigit("Z", 0, 0, "0", "#", 0, 0, "0", "*", 1, 1, "2", "1", "0", "####");
    EXPECT_THROW(TCParamMatricule::Generate(oneDigit, false), AppError);
    EXPECT_EQ(TCParamMatricule::Generate(oneDigit, true).size(), 2);
}

TEST_F(UniteCParamMatriculeTest, FixedTextIsTakenLiterallyInTheSearch)
{
    // Pattern and LIKE characters in a fixed part match themselves only.
    addPerson("A(07");
    addPerson("AB_99");
    // Only "A(07" matches the stem "A(", giving 08. "AB_99" is not counted for "A_", because "_"
    // is taken literally, so that format starts at 01.
    EXPECT_EQ(TCParamMatricule::Generate(runningFormat("A(", 2), false), "A(08");
    EXPECT_EQ(TCParamMatricule::Generate(runningFormat("A_", 2), false), "A_01");
}

TEST_F(UniteCParamMatriculeTest, FindersReadTheStoredFormat)
{
    addFormat(runningFormat("C", 3, "3", "6A"));
    addFormat(runningFormat("G", 5, "0", "####"));

    // Looks up exactly this scope and code. 6B has no format of its own and gives nullptr rather
    // than a wider one. FindByCodeEntite looks by code alone.
    const auto classe = TCParamMatricule::FindByLevelCodeEntite("3", "6A");
    ASSERT_TRUE(classe);
    EXPECT_GT(classe->GetId(), 0);
    EXPECT_EQ(classe->GetPrefixe(), "C");
    EXPECT_EQ(classe->GetSuffixeMax(), 3);
    EXPECT_EQ(classe->GetSuffixeSerie(), "0");
    EXPECT_EQ(TCParamMatricule::FindByLevelCodeEntite("3", "6B"), nullptr);
    EXPECT_EQ(TCParamMatricule::FindByLevelCodeEntite("0", "####")->GetPrefixe(), "G");
    EXPECT_EQ(TCParamMatricule::FindByCodeEntite("6A")->GetLevel(), "3");
    EXPECT_EQ(TCParamMatricule::FindByCodeEntite("5A"), nullptr);

    // The format form writes no suffixe_serie: a stored format takes the running number.
    year("INSERT INTO generation_matricule (prefixe, infixe, suffixe, suffixe_min, suffixe_max, suffixe_char, level, code_entite) "
         "VALUES ('L', '#', '*', 2, 2, '2', '2', '6E')");
    // The stored row has no suffixe_serie and behaves as a running number. Its level scope on 6E
    // covers class 6B, giving L01.
    EXPECT_EQ(TCParamMatricule::Generate("6B", Year, false), "L01");
}

// What the generator gives one new student after another, each written
// before the next is drawn.
QStringList oneByOne(const TCParamMatricule& format, int count,
                     const std::function<void(const QString&)>& write)
{
    // Each result is written through the callback before the next draw, so later draws see it as
    // taken.
    QStringList drawn;
    for (int i = 0; i < count; ++i) {
        drawn.append(TCParamMatricule::Generate(format, false));
        write(drawn.last());
    }
    return drawn;
}

TEST_F(UniteCParamMatriculeTest, ABatchTakesTheMatriculesTheGeneratorGivesOneByOne)
{
    struct Case {
        const char* name;
        TCParamMatricule format;
        QStringList persons;                       // on file, in no class
        QList<QPair<QString, QString>> students;   // matricule, class
        QList<int> takes;
        QStringList expected;
    };
    // Level case: N009 is on file, N007 in 6B counts and N050 in 5A does not. That gives 008; 009
    // is held, so 010, 011 and 012 follow.
    const QList<Case> cases{
        {"school's running number after the highest person", runningFormat("ELV", 4), {"ELV0041"}, {}, {2, 3},
         {"ELV0042", "ELV0043", "ELV0044", "ELV0045", "ELV0046"}},
        // Counted over the class, held beyond it: 42 and 44 are skipped.
        {"class's running number beside held ones", runningFormat("ELV", 4, "3", "6A"), {},
         {{"ELV0040", "6A"}, {"ELV0042", "6B"}, {"ELV0044", "6B"}}, {3, 2},
         {"ELV0041", "ELV0043", "ELV0045", "ELV0046", "ELV0047"}},
        {"level's running number", runningFormat("N", 3, "2", "6E"), {"N009"}, {{"N007", "6B"}, {"N050", "5A"}},
         {4}, {"N008", "N010", "N011", "N012"}},
        // "V5" stays the highest text of the stem: each draw starts again
        // after it and walks past the ones written.
        {"a shorter running number sorting above", TCParamMatricule("V", 0, 0, "0", "#", 0, 0, "0", "*", 1, 3, "2",
                                                                      "0", "0", "####"),
         {"V5", "V007"}, {}, {3, 1}, {"V006", "V008", "V009", "V010"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& mat : c.persons)
            addPerson(mat);
        for (const auto& [mat, classe] : c.students)
            addStudent(mat, classe);
        int total = 0;
        for (int take : c.takes)
            total += take;
        // The single draws are removed again so the batch starts from the same rows.
        const QStringList single = oneByOne(c.format, total, [this](const QString& m) { addStudent(m, "6A"); });
        removeStudents(single);

        MatriculeBatch batch(c.format);
        QStringList batched;
        // Each part is written before the next Take, as in the one-by-one run, and the parts
        // joined must equal the same list.
        for (int take : c.takes) {
            const QStringList part = batch.Take(take);
            for (const QString& m : part)
                addStudent(m, "6A");
            batched += part;
        }
        EXPECT_EQ(single, c.expected);
        EXPECT_EQ(batched, c.expected);
        // Clears every person and student so one case's rows do not reach the next.
        year("DELETE FROM eleve");
        year("DELETE FROM personne");
    }
}

TEST_F(UniteCParamMatriculeTest, ABatchOfRandomStemsContinuesEachStemAndStopsWhenTheFormatIsFull)
{
    // The built-in format draws a letter per matricule: each letter goes on
    // from its own highest number, without a gap or a repeat.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        addPerson(QStringLiteral("12") + QLatin1Char(letter) + QStringLiteral("007"));
    MatriculeBatch batch(TCParamMatricule::BuiltIn(Year));
    QStringList drawn = batch.Take(40);
    drawn += batch.Take(40);
    QMap<QChar, QList<int>> numbers;
    for (const QString& m : drawn) {
        ASSERT_TRUE(QRegularExpression("^12[A-Z][0-9]{3}$").match(m).hasMatch()) << m.toStdString();
        // The letter is at index 2 and the number follows it.
        numbers[m.at(2)].append(m.mid(3).toInt());
    }
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        for (int i = 0; i < it.value().size(); ++i)
            EXPECT_EQ(it.value().at(i), 8 + i) << "letter " << it.key().toLatin1();
    }

    // Two numbers left in a one-digit running number: a third is refused.
    addPerson("W7");
    // W7 is the highest at width 1, so W8 and W9 are left before 10 would need two digits.
    MatriculeBatch full(runningFormat("W", 1));
    EXPECT_EQ(full.Take(2), (QStringList{"W8", "W9"}));
    EXPECT_THROW(full.Take(1), AppError);
}

TEST(TextUtils, PadLeftSubStringAndRandomString)
{
    EXPECT_EQ(PadLeft("7", QLatin1Char('0'), 3), "007");
    // PadLeft fills to the width given and never cuts a longer string.
    EXPECT_EQ(PadLeft("1234", QLatin1Char('0'), 3), "1234");
    // Positions are 1-based and inclusive: characters 8 and 9 of "2011/2012" are "12". A start
    // past the end gives an empty string, and an end past the length is cut to it.
    EXPECT_EQ(SubString("2011/2012", 8, 9), "12");
    EXPECT_EQ(SubString("2011/2012", 5, 4), "");
    EXPECT_EQ(SubString("abc", 2, 10), "bc");

    // A blank character set gives digits and capital letters, as the pattern checks.
    EXPECT_TRUE(QRegularExpression("^[0-9A-Z]{5}$").match(RandomString("  ", 5, 5)).hasMatch());
    EXPECT_EQ(RandomString("x", 0, 0), "");
    // A negative lower bound gives one character here, and a lower bound above the upper gives
    // exactly the lower bound.
    EXPECT_EQ(RandomString("x", -1, 3), "x");
    EXPECT_EQ(RandomString("x", 3, 1), "xxx");
}

} // namespace
