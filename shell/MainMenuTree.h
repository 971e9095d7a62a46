#pragma once

#include <QList>
#include <QString>

// One item of the main window's menu: its component name, its caption (an
// ampersand marks the accelerator letter, "&&" shows one ampersand; "-" is a
// separator) and the name of the item it belongs to (empty for a top-level menu).
struct MainMenuEntry {
    QString name;
    QString caption;
    QString parent;

    bool isSeparator() const { return caption == QLatin1String("-"); }
};

// The whole menu tree, parents before their children, in display order.
const QList<MainMenuEntry>& MainMenuTree();
