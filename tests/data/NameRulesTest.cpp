#include "data/text/NameRules.h"
#include "platform/sql/AppError.h"
#include "support/DatabaseTest.h"

namespace {

class NameRulesTest : public DatabaseTest {};

TEST_F(NameRulesTest, NamesAreTheSameOnceBlanksAreRemovedAndComparedWithoutCaseNorAccents)
{
    const struct {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"6 eme", "6EME", true},
        {"BAC A", "baca", true},
        {"  Salle 1 ", "SALLE1", true},
        {"", " ", true},            // an empty account number equals a blank one
        {"6ème", "6ÈME", true},
        {"CRÉDIT COMMUNAUTAIRE", "Crédit Communautaire", true},
        {"è1", "é1", true},
        {"Œuvre", "œuvre", true},
        {"Salle-1", "Salle 1", false},
        {"Salle\t1", "Salle1", false}, // only the space is a blank here
        {"Forme 1", "Forme 2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameName(QString::fromUtf8(c.first), QString::fromUtf8(c.second)), c.same)
            << c.first << " / " << c.second;
    EXPECT_TRUE(SameName(QString(), QStringLiteral(" ")));
}

// A whole list is compared at once by the same rule: any one row the same is
// enough, whatever its place or length beside the others, and no row, none.
TEST_F(NameRulesTest, AListIsTheSameWhenAnyOfItsTextsIs)
{
    const QStringList rooms{QStringLiteral("A"), QStringLiteral("Salle des professeurs"), QString(),
                            QStringLiteral("  Salle 1 ")};
    EXPECT_TRUE(AnySameName(rooms, QStringLiteral("SALLE1")));
    EXPECT_TRUE(AnySameName(rooms, QStringLiteral("salledesprofesseurs")));
    EXPECT_TRUE(AnySameName(rooms, QStringLiteral(" "))); // the missing one is empty
    EXPECT_FALSE(AnySameName(rooms, QStringLiteral("Salle 2")));
    EXPECT_FALSE(AnySameName({}, QString()));
}

// Whatever the server's unique keys take for one, the rule does too (but
// characters beyond the first 65,536, which the collation confuses), so that
// the form's message comes before the key's; it also takes for one what
// reads as one that the collation tells apart ("Ø1" and "O1", "Æ1" and
// "AE1", "SALLE Ⅰ" and "SALLE I").
TEST_F(NameRulesTest, TheRuleTakesForOneAllThatTheServersUniqueKeysTakeForOne)
{
    const struct {
        const char* first;
        const char* second;
        bool keyRefuses;
        bool same;
    } cases[] = {
        {"è1", "é1", true, true},   {"ÇA", "ca", true, true},    {"Ÿ2", "y2", true, true},
        {"Straße", "Strase", true, true}, {"ñ1", "N1", true, true}, {"Æ1", "AE1", false, true},
        {"Ø1", "O1", false, true},  {"6e", "6f", false, false},  {"SALLE Ⅰ", "SALLE I", false, true},
        {"ＥN", "EN", false, true}, {"6E‐A", "6E-A", false, true}, {"0", "O", false, false},
    };
    for (const auto& c : cases) {
        const QString first = QString::fromUtf8(c.first);
        const QString second = QString::fromUtf8(c.second);
        year("DELETE FROM niveau");
        year("INSERT INTO niveau (code) VALUES (?)", {first});
        bool keyRefused = false;
        try {
            year("INSERT INTO niveau (code) VALUES (?)", {second});
        } catch (const AppError&) {
            keyRefused = true;
        }
        EXPECT_EQ(keyRefused, c.keyRefuses) << c.first << " / " << c.second;
        EXPECT_EQ(SameName(first, second), c.same) << c.first << " / " << c.second;
    }
}

// Each character a keyboard, a phone or a word processor types in place of a
// plain one reads as it, in both orders.
TEST_F(NameRulesTest, CharactersTypedInPlaceOfPlainOnesReadAsThem)
{
    const char* const twins[][2] = {
        {"N’DIAYE Awa", "N'DIAYE Awa"},        // right single quotation mark
        {"N‘DIAYE Awa", "N'DIAYE Awa"},        // left single quotation mark
        {"Nʼ DIAYE Awa", "N' DIAYE Awa"},      // modifier letter apostrophe
        {"N´DIAYE Awa", "N'DIAYE Awa"},        // acute accent standing alone
        {"MBIA‐ESSOMBA Rose", "MBIA-ESSOMBA Rose"},  // U+2010 hyphen
        {"MBIA‑ESSOMBA Rose", "MBIA-ESSOMBA Rose"},  // U+2011 non-breaking hyphen
        {"MBIA−ESSOMBA Rose", "MBIA-ESSOMBA Rose"},  // U+2212 minus sign
        {"MBIA–ESSOMBA Rose", "MBIA-ESSOMBA Rose"},  // en dash
        {"ＡBENA", "ABENA"},                   // fullwidth letter
        {"ａbena", "ABENA"},
        {"𝖠BENA Marie", "ABENA Marie"},        // mathematical sans-serif letter
        {"𝐀𝐁𝐄𝐍𝐀", "abena"},                    // mathematical bold
        {"SALLE Ⅰ", "SALLE I"},                // roman numerals
        {"SALLE Ⅱ", "SALLE II"},
        {"SALLE ⅳ", "SALLE iv"},
        {"ﬁFI", "FIFI"},                       // ligature
        {"１２A００１", "12A001"},              // fullwidth digits
        {"АBENA", "ABENA"},                    // Cyrillic А
        {"ΚΑΤΕ", "KATE"},                      // Greek capitals
        {"SALLE А", "SALLE A"},
        {"𝖺dmin", "admin"},
        {"ａdmin", "admin"},
        {"Øyvind", "Oyvind"},
    };
    for (const auto& pair : twins) {
        const QString first = QString::fromUtf8(pair[0]);
        const QString second = QString::fromUtf8(pair[1]);
        EXPECT_TRUE(SameName(first, second)) << pair[0] << " / " << pair[1];
        EXPECT_TRUE(SameName(second, first)) << pair[1] << " / " << pair[0];
    }
    // Plain ASCII stays as the collation compares it, and names genuinely
    // apart stay apart.
    const char* const apart[][2] = {
        {"rn", "m"}, {"0", "O"}, {"l", "I"}, {"1", "l"}, {"SALLE I", "SALLE l"}, {"Salle-1", "Salle'1"},
        {"ИВАНОВ Сергей", "ИВАНОВА Сергей"}, {"Жук", "Зук"}, {"N'DIAYE", "NDIAYE"}, {"Salle 😀", "Salle"},
    };
    for (const auto& pair : apart)
        EXPECT_FALSE(SameName(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]))) << pair[0] << " / " << pair[1];
}

// What draws nothing, or turns the text about, is found wherever it sits;
// letters of any script, accents and the plain space are not.
TEST_F(NameRulesTest, InvisibleCharactersAreFoundAndVisibleOnesAreNot)
{
    const char16_t invisible[] = {
        u'\u00a0', u'\u00ad', u'\u034f', u'\u115f', u'\u1160', u'\u17b4', u'\u180e', u'\u2007', u'\u200b',
        u'\u200d', u'\u200f', u'\u2028', u'\u202e', u'\u2060', u'\u2066', u'\u2800', u'\u3000', u'\u3164',
        u'\ufe0f', u'\ufeff', u'\uffa0', u'\t', u'\r',
    };
    for (const char16_t c : invisible) {
        for (const QString& text : {QString(QChar(c)) + "caisse1", "caisse1" + QString(QChar(c)),
                                    "cai" + QString(QChar(c)) + "sse1"})
            EXPECT_TRUE(HasInvisibleCharacter(text)) << std::hex << int(c);
    }
    // A tag character (beyond the first 65,536) and one for private use.
    EXPECT_TRUE(HasInvisibleCharacter(QStringLiteral("caisse1") + QString::fromUcs4(U"\U000E0041")));
    EXPECT_TRUE(HasInvisibleCharacter(QString::fromUtf8("caisse1\ue000")));
    for (const char* visible : {"caisse1", "Zoé Ngono", "N'Guessan-Abéna", "Œuvre", "张伟", "محمد", "Ирина", "e\u0301"})
        EXPECT_FALSE(HasInvisibleCharacter(QString::fromUtf8(visible))) << visible;
}

// Accents alone show as nothing, or as a stray mark; an accent on a letter,
// typed as one character or two, is a name like any other.
TEST_F(NameRulesTest, ATextOfAccentsAloneShowsFalselyAndOneWithLettersDoesNot)
{
    const struct {
        const char* text;
        bool onlyMarks;
    } cases[] = {
        {"\u0301\u0301\u0301\u0301", true},
        {"\u0301 \u0308", true},
        {"\u20dd", true},  // an enclosing circle
        {"e\u0301", false},
        {"\u0301e", false},
        {"Zoé", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(OnlyCombiningMarks(text), c.onlyMarks) << c.text;
        EXPECT_EQ(ShowsFalsely(text), c.onlyMarks) << c.text;
        EXPECT_EQ(FalseNameRefusal(text).contains("que d'accents"), c.onlyMarks) << c.text;
    }
}

// The refusal names each invisible character by its code, where it sits.
TEST_F(NameRulesTest, TheRefusalNamesTheInvisibleCharactersByTheirCodes)
{
    EXPECT_TRUE(FalseNameRefusal(QString::fromUtf8("6E\u200b")).startsWith("« 6E[U+200B] » contient"));
    EXPECT_TRUE(FalseNameRefusal(QString::fromUtf8("6\u00a0E\u202e")).startsWith("« 6[U+00A0]E[U+202E] »"));
    EXPECT_TRUE(FalseNameRefusal(QStringLiteral("6E") + QString::fromUcs4(U"\U000E0041"))
                    .startsWith("« 6E[U+E0041] »"));
    EXPECT_EQ(FalseNameRefusal(QString::fromUtf8("Sixième A")), QString());
}

} // namespace
