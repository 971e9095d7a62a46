#pragma once

#include "platform/report/ReportFont.h"
#include "platform/report/ReportPrintedItem.h"
#include "platform/report/ReportTextFit.h"
#include "platform/report/ReportTextMeasure.h"

#include <QChar>
#include <QList>
#include <QString>

class ReportBand;
class ReportContext;
class ReportItem;

// Turns a band into printed items for one print: computes each item's text,
// runs the item hooks, stretches the texts that follow their content and
// gives the band's resulting height. Every other text is fitted to its box
// (ReportTextFit). Positions stay relative to the band.
class ReportBandLayout {
public:
    struct LaidOutBand {
        double height = 0.0;
        QList<ReportPrintedItem> items;
    };

    ReportBandLayout(ReportFont defaultFont, QChar thousands, QChar decimal);
    ReportBandLayout(const ReportBandLayout&) = delete;   // its fit measures with its own measure
    ReportBandLayout& operator=(const ReportBandLayout&) = delete;

    LaidOutBand layOut(ReportBand& band, ReportContext& context) const;

    // Private-use mark standing for the page count until the last page is known.
    static const QString PageCountMark;

private:
    QString textOf(const ReportItem& item, const ReportContext& context) const;
    QString systemText(const ReportItem& item, const ReportContext& context) const;
    ReportPrintedItem printed(const ReportItem& item, const QString& band) const;
    // Grows a stretching text's box to its text, within its limit of lines
    // and the room (millimetres) its box may take; gives how much taller
    // than designed it became.
    double stretch(const ReportItem& item, ReportPrintedItem& out, double floor, double room) const;

    ReportFont m_defaultFont;
    mutable ReportTextMeasure m_measure;   // the fonts of one preparation, measured once
    ReportTextFit m_fit;
    QChar m_thousands;
    QChar m_decimal;
};
