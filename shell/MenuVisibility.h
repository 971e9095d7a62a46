#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What the menu rules read at a login.
struct MenuVisibilityContext {
    QStringList droits;          // the user's right keys
    bool canEditArchive = false; // the chosen year may be modified
    bool multiBank = false;      // CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK is "1"
};

// The visibility of every menu item that has a rule, from the context alone.
// Rules that depend on other items read those items' values computed here for
// the same context (children before parents), never what a previous user saw.
// Items without a rule are not in the result: they stay visible.
QHash<QString, bool> ComputeMenuVisibility(const MenuVisibilityContext& context);

// The items a user can actually reach: visible themselves and below visible parents.
QSet<QString> VisibleMenuItems(const MenuVisibilityContext& context);
