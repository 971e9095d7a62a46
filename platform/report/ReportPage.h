#pragma once

#include "platform/report/ReportPrintedBand.h"
#include "platform/report/ReportPrintedItem.h"

#include <QList>
#include <QSizeF>
#include <QStringList>

// One prepared page: its size and everything printed on it, in printing order.
struct ReportPage {
    QSizeF sizeMm;
    QList<ReportPrintedBand> bands;
    QList<ReportPrintedItem> items;

    // Texts of the text items, in printing order (all, or those of one band).
    QStringList texts() const;
    QStringList textsOfBand(const QString& band) const;
    // Printed items carrying a name (compared without regard to case).
    QList<ReportPrintedItem> itemsNamed(const QString& name) const;
    // The first of them; null when the page has none.
    const ReportPrintedItem* item(const QString& name) const;
    QList<ReportPrintedBand> bandsNamed(const QString& name) const;

    // Writes the page count where the texts hold its mark (known only once
    // the last page is laid out).
    void fillPageCount(const QString& count);
};
Q_DECLARE_TYPEINFO(ReportPage, Q_RELOCATABLE_TYPE);
