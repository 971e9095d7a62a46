/*
 * Tests the helpers of CVFonctions: date parsing, prefix copying, random draws, workstation
 * identity, sound playback, combo-box object release and, with a database fixture, the server
 * clock for the school year and student age, the configured age limits and the user-name lookup.
 * The sound tests change the current directory because the helpers look for files under son/
 * relative to it, and each one puts the directory back at its end.
 */
#include "data/CVFonctions.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "platform/ui/SoundPlayer.h"

namespace {

TEST(ParseDateDDMMYYYY, AcceptsOnlyRealDatesWrittenDayMonthYear)
{
    struct Case {
        const char* text;
        bool valid;
        int day, month, year;
    };
    // The cases cover leap days (2000 is a leap year; 1900 is not, being divisible by 100 but not
    // by 400), one-digit fields, year first, letters, month 13, day 0, year 0, a sign and the
    // empty string.
    const Case cases[] = {
        {"29/02/2020", true, 29, 2, 2020},
        {"31/12/1999", true, 31, 12, 1999},
        {"31/02/2019", false, 0, 0, 0},
        {"29/02/1900", false, 0, 0, 0},
        {"29/02/2000", true, 29, 2, 2000},
        {"1/2/2019", false, 0, 0, 0},
        {"2019/02/01", false, 0, 0, 0},
        {"aa/02/2019", false, 0, 0, 0},
        {"01/13/2019", false, 0, 0, 0},
        {"00/01/2019", false, 0, 0, 0},
        {"01/01/0000", false, 0, 0, 0},
        {"+1/01/2019", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The fields start at -1 and are compared only in the valid cases.
        int day = -1, month = -1, year = -1;
        EXPECT_EQ(ParseDateDDMMYYYY(c.text, day, month, year), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(day, c.day) << c.text;
            EXPECT_EQ(month, c.month) << c.text;
            EXPECT_EQ(year, c.year) << c.text;
        }
    }
}

TEST(ParseDateDDMMYYYY, LeavesFieldsUntouchedWhenTheShapeIsWrong)
{
    // A wrong shape must write no partial value, so the sentinels 7, 8 and 9 stay.
    int day = 7, month = 8, year = 9;
    EXPECT_FALSE(ParseDateDDMMYYYY("2019-02-01", day, month, year));
    EXPECT_EQ(day, 7);
    EXPECT_EQ(month, 8);
    EXPECT_EQ(year, 9);
}

TEST(CopyUntilChar, TakesThePrefixBeforeTheFirstDelimiter)
{
    QString prefix;
    // The first delimiter ends the copy, so "A0012.photo.bmp" gives "A0012" and a leading
    // delimiter gives an empty prefix.
    CopyUntilChar("A0012.photo.bmp", '.', prefix);
    EXPECT_EQ(prefix, "A0012");
    CopyUntilChar(".bmp", '.', prefix);
    EXPECT_EQ(prefix, "");
}

TEST(RandomDistinctIntegers, DrawsEachValueOfThePoolAtMostOnce)
{
    // Five draws from 0..4 must yield each value once in any order, hence the sort; zero draws or
    // a reversed range yield an empty list.
    QList<int> all = RandomDistinctIntegers(0, 4, 5);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, QList<int>({0, 1, 2, 3, 4}));
    EXPECT_TRUE(RandomDistinctIntegers(0, 4, 0).isEmpty());
    EXPECT_TRUE(RandomDistinctIntegers(5, 4, 1).isEmpty());

    // With one draw, every value (the last included) comes out sooner or later.
    QSet<int> seen;
    // Up to 500 single draws, stopping once all five values are seen; a value never drawn would
    // leave the set below 5.
    for (int i = 0; i < 500 && seen.size() < 5; ++i)
        seen.insert(RandomDistinctIntegers(0, 4, 1).first());
    EXPECT_EQ(seen.size(), 5);
}

TEST(Workstation, HasANameAndAnIPv4Address)
{
    QString name, address;
    GetLocalComputerName(name);
    GetLocalIPAddress(address);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(address.count('.'), 3) << address.toStdString();
}

TEST(Sounds, AMissingFilePlaysNothing)
{
    QTemporaryDir empty;
    const QString saved = QDir::currentPath();
    // An empty temporary directory has no son/ folder, so no sound may start; the counter is
    // compared with its value before, not with zero.
    QDir::setCurrent(empty.path());
    const int before = SoundPlayer::StartedCount();
    PlaySuccessSound();
    PlayFailureSound();
    EXPECT_EQ(SoundPlayer::StartedCount(), before);
    QDir::setCurrent(saved);
}

TEST(Sounds, AnExistingFileIsStartedWithoutWaiting)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("son");
    // Only the success sound is copied, and the recorded path stays relative to the current
    // directory.
    QFile::copy(ORVANE_SOURCE_DIR "/resources/son/succes.wav", folder.path() + "/son/succes.wav");
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const int before = SoundPlayer::StartedCount();
    PlaySuccessSound();
    EXPECT_EQ(SoundPlayer::StartedCount(), before + 1);
    EXPECT_EQ(SoundPlayer::LastStarted(), "son/succes.wav");
    QDir::setCurrent(saved);
}

TEST(FreeComboBoxObjects, ItemsAndTheirObjectsGoTogether)
{
    auto object = std::make_shared<int>(42);
    std::weak_ptr<int> watch = object;
    QComboBox combo;
    // Once object is reset, the combo item holds the only shared_ptr left, so the weak_ptr expires
    // only when FreeComboBoxObjects releases it along with the items.
    combo.addItem("un", QVariant::fromValue(object));
    object.reset();
    EXPECT_FALSE(watch.expired());
    FreeComboBoxObjects(&combo);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(watch.expired());
}

class ServerClockHelpers : public DatabaseTest {
protected:
    // Moves the server clock of the central session (where NOW() is read).
    void setServerDate(const QDate& date)
    {
        // SET timestamp fixes what NOW() returns for this session, at 10:00 on the given day.
        dataModule->Central().run("SET timestamp = UNIX_TIMESTAMP(?)", {QDateTime(date, QTime(10, 0))});
    }
    void setAgeBounds(int minimum, int maximum)
    {
        year("INSERT INTO configuration (nom_fr, age_min, age_max) VALUES ('Lycée', ?, ?)",
             {minimum, maximum});
    }
};

TEST_F(ServerClockHelpers, SchoolYearFollowsTheServerYear)
{
    QString code;
    // September 2019 and January 2020 both give the year that starts in the server's calendar
    // year, that is YYYY/YYYY+1.
    setServerDate(QDate(2019, 9, 15));
    SchoolYearFromServerDate(code);
    EXPECT_EQ(code, "2019/2020");
    setServerDate(QDate(2020, 1, 15));
    SchoolYearFromServerDate(code);
    EXPECT_EQ(code, "2020/2021");
}

TEST_F(ServerClockHelpers, AgeCountsYearsOnly)
{
    setServerDate(QDate(2019, 1, 1));
    // Born 31 Dec 2010, on 1 Jan 2019 the age is 2019 - 2010 = 9, although by days the student is
    // eight.
    EXPECT_EQ(AgeFromBirthDate(QDate(2010, 12, 31)), 9);
}

TEST_F(ServerClockHelpers, StudentAgeBoundsAreInclusive)
{
    setServerDate(QDate(2019, 6, 1));
    setAgeBounds(10, 25);
    struct Case {
        int birthYear;
        bool accepted;
        const char* message;
    };
    // With bounds 10 and 25 in 2019, births in 2009 (10) and 1994 (25) pass, while 2010 (9) and
    // 1993 (26) are refused.
    const Case cases[] = {
        {2009, true, ""},  {1994, true, ""},
        {2010, false, "Elève trop jeune"}, {1993, false, "Elève trop vieux"},
    };
    for (const Case& c : cases) {
        // The message starts non-empty, so the test also checks that an accepted date clears it.
        QString message = "stale";
        EXPECT_EQ(CheckStudentAge(message, QDate(c.birthYear, 3, 3)), c.accepted) << c.birthYear;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.birthYear;
    }
}

TEST_F(ServerClockHelpers, StudentAgeWithoutConfigurationAcceptsEveryDate)
{
    QString message;
    // With no configuration row, both a birth in 1900 and one today pass without a message.
    EXPECT_TRUE(CheckStudentAge(message, QDate(1900, 1, 1)));
    EXPECT_TRUE(CheckStudentAge(message, QDate::currentDate()));
    EXPECT_TRUE(message.isEmpty());
}

// The row the first-run wizard writes has no limits: every new student was
// refused as too old. A missing or zero limit bounds nothing on its side.
TEST_F(ServerClockHelpers, StudentAgeLimitLeftEmptyOrZeroBoundsNothingOnItsSide)
{
    setServerDate(QDate(2019, 6, 1));
    struct Case {
        QVariant minimum, maximum;
        int birthYear;
        const char* message;
    };
    // A null int QVariant, bound as SQL NULL.
    const QVariant none(QMetaType::fromType<int>());
    // In 2019, a maximum of 20 refuses 1998 (21) but not 2019 (0), a minimum of 10 alone accepts
    // 1900, and a minimum of 10 with a maximum of 0 still refuses 2015 (4).
    const Case cases[] = {
        {none, none, 1900, ""},     {none, none, 2019, ""},
        {0, 0, 1900, ""},           {none, 20, 2019, ""},
        {none, 20, 1998, "Elève trop vieux"}, {10, none, 1900, ""},
        {10, 0, 2015, "Elève trop jeune"},
    };
    for (const Case& c : cases) {
        // The table is emptied each time, so only this case's row is read.
        year("DELETE FROM configuration");
        year("INSERT INTO configuration (nom_fr, age_min, age_max) VALUES ('Lycée', ?, ?)",
             {c.minimum, c.maximum});
        QString message;
        EXPECT_EQ(CheckStudentAge(message, QDate(c.birthYear, 3, 3)), QString(c.message).isEmpty())
            << c.birthYear;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.birthYear;
    }
}

TEST_F(ServerClockHelpers, UserNameByLoginIsBoundWhateverTheLoginHolds)
{
    // This login holds a quote and a backslash and must match exactly; a login written as an
    // always-true condition must match no row and give an empty name.
    year("INSERT INTO utilisateur (login, pass, etat, nom) VALUES (?, '', '1', ?)",
         {"o'brien\\x", "O'Brien"});
    year("INSERT INTO utilisateur (login, pass, etat, nom) VALUES ('caisse', '', '1', 'Caissier')");
    EXPECT_EQ(GetUserNameByLogin("o'brien\\x"), "O'Brien");
    EXPECT_EQ(GetUserNameByLogin("caisse"), "Caissier");
    EXPECT_EQ(GetUserNameByLogin("' OR '1'='1"), "");
    EXPECT_EQ(GetUserNameByLogin("inconnu"), "");
}

} // namespace
