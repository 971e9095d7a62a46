#include "data/NameRules.h"

#include <gtest/gtest.h>

TEST(NameRulesTest, NamesAreTheSameOnceBlanksAreRemovedAndLettersAToZComparedWithoutCase)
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
        {"6ème", "6ÈME", false},    // accented letters keep their case
        {"Salle-1", "Salle 1", false},
        {"Salle\t1", "Salle1", false}, // only the space is a blank here
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameName(QString::fromUtf8(c.first), QString::fromUtf8(c.second)), c.same)
            << c.first << " / " << c.second;
}
