#pragma once

#include "platform/report/ReportBand.h"

#include <QRectF>
#include <QString>

// Where a band was printed on a page (millimetres from the page's corner).
struct ReportPrintedBand {
    QString name;
    ReportBandKind kind = ReportBandKind::Detail;
    QRectF rect;
    int column = 0;
    // The page's body it was printed on (between the margins).
    QRectF body;
};
Q_DECLARE_TYPEINFO(ReportPrintedBand, Q_RELOCATABLE_TYPE);
