#include "shell/AccueilU.h"
#include "shell/MainMenuTree.h"
#include "shell/ShellFixture.h"

#include <QSet>

namespace {

class MenuWiringTest : public ShellFixture {};

// Every item of the menu tree that is neither a submenu nor a separator runs
// a command; the list below names those still waiting for theirs.
TEST_F(MenuWiringTest, EveryMenuItemRunsACommand)
{
    QSet<QString> parents;
    for (const MainMenuEntry& entry : MainMenuTree())
        parents.insert(entry.parent);
    QStringList unwired;
    for (const MainMenuEntry& entry : MainMenuTree()) {
        if (!parents.contains(entry.name) && !entry.isSeparator() && !accueil->HasMenuCommand(entry.name))
            unwired.append(entry.name + QStringLiteral(" (") + entry.caption + QLatin1Char(')'));
    }
    EXPECT_EQ(unwired, QStringList());
}

} // namespace
