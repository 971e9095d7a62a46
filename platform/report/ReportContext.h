#pragma once

#include "platform/report/ReportRecord.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <limits>

class Report;
class ReportBand;

// What hooks and expressions see while a report is being prepared: the record
// of the band being printed, the counters, the page and column, the running
// totals. A band hook may also decide that its band is not printed.
class ReportContext {
public:
    ReportContext(Report& report, ReportBand* band, const QDateTime& printDateTime);

    Report& report() const { return *m_report; }
    // The band being printed; null in the report's page-start hook.
    ReportBand* band() const { return m_band; }

    // The record of the band: its own record for a detail or sub-detail, the
    // first record of the group for a group header, the last one for a group
    // footer, the current main record elsewhere.
    const ReportRecord& record() const { return m_record; }
    // The main detail's current record (differs from record() in a sub-detail).
    const ReportRecord& masterRecord() const { return m_masterRecord; }
    QVariant value(const QString& field) const { return m_record.value(field); }
    QString text(const QString& field) const { return m_record.text(field); }

    // Number of the record in its data band, from 1.
    int detailNumber() const { return m_detailNumber; }
    int pageNumber() const { return m_pageNumber; }
    // Column the band prints in, from 0.
    int column() const { return m_column; }
    int columnCount() const { return m_columnCount; }
    // Millimetres left below the band's place in the current column.
    double remainingHeight() const { return m_remainingHeight; }
    // The tallest the band may grow to and still print whole on a page (see
    // ReportEngine); its stretching texts are fitted within it.
    double bandRoom() const { return m_bandRoom; }
    const QDateTime& printDateTime() const { return m_printDateTime; }

    // Current value of a running total declared on the report or one of its
    // bands; invalid when there is none of that name.
    QVariant total(const QString& name) const;

    // Band hooks: false leaves the band (and its child bands) out this time.
    bool printBand() const { return m_printBand; }
    void setPrintBand(bool print) { m_printBand = print; }

    // Filled by the report engine.
    void setRecords(const ReportRecord& record, const ReportRecord& master);
    void setPosition(int pageNumber, int column, int columnCount, double remainingHeight);
    void setDetailNumber(int number) { m_detailNumber = number; }
    void setBandRoom(double heightMm) { m_bandRoom = heightMm; }

private:
    Report* m_report;
    ReportBand* m_band;
    QDateTime m_printDateTime;
    ReportRecord m_record;
    ReportRecord m_masterRecord;
    int m_detailNumber = 0;
    int m_pageNumber = 0;
    int m_column = 0;
    int m_columnCount = 1;
    double m_remainingHeight = 0.0;
    double m_bandRoom = std::numeric_limits<double>::infinity();
    bool m_printBand = true;
};
