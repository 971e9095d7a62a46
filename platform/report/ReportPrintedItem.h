#pragma once

#include "platform/report/ReportItemStyle.h"

#include <QImage>
#include <QRectF>
#include <QString>

// One item as it was printed on a page: what it shows, where (millimetres
// from the page's upper left corner) and how it is drawn.
struct ReportPrintedItem {
    QString name;   // the item's name; empty for unnamed items and band frames
    QString band;   // name of the band it was printed in
    ReportItemKind kind = ReportItemKind::Label;
    QString text;   // empty for images and shapes
    QRectF rect;
    ReportItemStyle style;
    QImage image;
    // Which of its page's bands printed it (its index in ReportPage::bands):
    // one detail row's items told from the next one's.
    int bandIndex = -1;

    bool isText() const { return IsTextKind(kind); }
};
// Its members all move by plain memory copy: a page's list of thousands of
// items then grows without copying each item.
Q_DECLARE_TYPEINFO(ReportPrintedItem, Q_RELOCATABLE_TYPE);
