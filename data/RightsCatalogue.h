#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A page of the rights editor: a tab, or an inner tab of a module's tab.
struct RightsPage {
    QString tabName;        // object name of the outer tab
    QString tabCaption;
    QString innerCaption;   // empty for a tab without inner tabs
    QString selectAllName;  // object name of its "Tout sélectionner" box; empty when it has none
};

// One tick box of the rights editor and the rights it brings along or takes away.
struct RightBox {
    int page;               // index in RightsPages()
    QString caption;
    QString key;
    QStringList ticks;      // keys ticked with it
    QStringList unticks;    // keys unticked with it (one level only)
    QString objectName;
};

// The rights the editor offers, page by page in display order. One key,
// NOTE_IMPRESSION, has two boxes (expense management and the marks' printing).
const QList<RightsPage>& RightsPages();
const QList<RightBox>& RightBoxes();
