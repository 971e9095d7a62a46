/*
 * Checks how a server's reported version string is judged. Refusal returns an empty text for an
 * accepted MariaDB release and a French refusal message otherwise, and Check throws
 * UnsupportedServer in exactly the refused cases. MariaDb reads the release as numeric parts
 * behind a 5.5.5- compatibility prefix. Strings with no MariaDB marker or no readable version are
 * refused as servers of another kind.
 */
#include "data/ServerRequirement.h"

#include <gtest/gtest.h>

namespace {

// Last line of every refusal, naming the oldest release accepted; a refusal is built as heading,
// then the found line, then this.
const QString needed = QStringLiteral("\r\nVersion nécessaire : MariaDB 10.3.4 ou plus récente.");
const QString heading = QStringLiteral("Ce serveur de base de données ne convient pas au programme.\r\n");

TEST(ServerRequirementTest, OnlyMariaDbFromTheOldestVersionWithWhatTheProgramUsesIsAccepted)
{
    struct Case {
        const char* version;
        bool accepted;
        QString found; // the "Version trouvée" line of the refusal
    };
    // 10.3.4 is the lowest release accepted: 10.3.3 and a 5.5.5-prefixed 10.1.48 are refused,
    // while case and surrounding blanks in the string do not matter.
    const Case cases[] = {
        {"10.11.6-MariaDB-0+deb12u1", true, {}},
        {"5.5.5-10.11.6-MariaDB", true, {}},  // as older clients are told
        {"10.3.4-MariaDB", true, {}},         // the oldest with split_materialized
        {"10.3.39-MariaDB-log", true, {}},
        {"11.4.2-MariaDB-ubu2404", true, {}},
        {"10.6.16-MariaDB-cll-lve", true, {}},
        {" 10.5.23-mariadb ", true, {}},
        {"10.3.3-MariaDB", false, "10.3.3-MariaDB"},
        {"10.2.44-MariaDB-log", false, "10.2.44-MariaDB-log"},
        {"5.5.5-10.1.48-MariaDB", false, "5.5.5-10.1.48-MariaDB"},
        {"5.5.68-MariaDB", false, "5.5.68-MariaDB"},
        {"8.0.36", false, "8.0.36 (ce n'est pas un serveur MariaDB)"},
        {"8.0.36-0ubuntu0.22.04.1", false, "8.0.36-0ubuntu0.22.04.1 (ce n'est pas un serveur MariaDB)"},
        {"5.7.44-log", false, "5.7.44-log (ce n'est pas un serveur MariaDB)"},
        {"8.0.35-27", false, "8.0.35-27 (ce n'est pas un serveur MariaDB)"},  // Percona
        {"MariaDB", false, "MariaDB (ce n'est pas un serveur MariaDB)"},      // no readable version
        {"", false, "inconnue (ce n'est pas un serveur MariaDB)"},
    };
    for (const Case& c : cases) {
        const QString refusal = ServerRequirement::Refusal(QString::fromUtf8(c.version));
        if (c.accepted) {
            EXPECT_TRUE(refusal.isEmpty()) << c.version << ": " << refusal.toStdString();
            EXPECT_NO_THROW(ServerRequirement::Check(QString::fromUtf8(c.version))) << c.version;
        } else {
            // For "8.0.36" the found line reads "Version trouvée : 8.0.36 (ce n'est pas un serveur
            // MariaDB)."; an empty string is reported as "inconnue".
            EXPECT_EQ(refusal, heading + "Version trouvée : " + c.found + "." + needed) << c.version;
            EXPECT_THROW(ServerRequirement::Check(QString::fromUtf8(c.version)), UnsupportedServer) << c.version;
        }
    }
}

TEST(ServerRequirementTest, TheReleaseIsReadBehindTheCompatibilityPrefix)
{
    const auto version = ServerRequirement::MariaDb("5.5.5-10.11.6-MariaDB-0+deb12u1");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), "10.11.6");
    EXPECT_GT(*version, (MariaDbVersion{10, 3, 4}));
    EXPECT_LT((MariaDbVersion{10, 3, 4}), (MariaDbVersion{10, 10, 0})); // compared as numbers, not texts
    // With nothing behind the 5.5.5- prefix, the prefix itself is read as the release.
    EXPECT_EQ(ServerRequirement::MariaDb("5.5.5-MariaDB")->text(), "5.5.5");
}

} // namespace
