#pragma once

#include "platform/report/ReportPage.h"

#include <QList>
#include <QString>
#include <QStringList>

// A prepared report: its pages as data, ready to be previewed, printed, saved
// as PDF, or read by a test.
struct ReportDocument {
    QString caption;
    QList<ReportPage> pages;
    // How many records the main detail read: each prints one detail band.
    int detailRecords = 0;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }

    // Across all pages, in printing order.
    QStringList texts() const;
    QStringList textsOfBand(const QString& band) const;
    QList<ReportPrintedItem> itemsNamed(const QString& name) const;
    // How many times a band was printed.
    int bandCount(const QString& band) const;
};
