/*
 * Holds what hooks and expressions read while a band is prepared. The engine builds a context for
 * each band and fills its records, detail number and position through the setters before any hook
 * runs.
 */
#include "platform/report/ReportContext.h"
#include "platform/report/Report.h"

ReportContext::ReportContext(Report& report, ReportBand* band, const QDateTime& printDateTime)
    : m_report(&report), m_band(band), m_printDateTime(printDateTime)
{
}

QVariant ReportContext::total(const QString& name) const
{
    // The total is looked up by name on each call, so the value is the total's state at that
    // moment. An unknown name gives an invalid QVariant.
    const ReportTotal* found = m_report->findTotal(name);
    return found ? found->value() : QVariant();
}

void ReportContext::setRecords(const ReportRecord& record, const ReportRecord& master)
{
    m_record = record;
    m_masterRecord = master;
}

void ReportContext::setPosition(int pageNumber, int column, int columnCount, double remainingHeight)
{
    m_pageNumber = pageNumber;
    m_column = column;
    m_columnCount = columnCount;
    m_remainingHeight = remainingHeight;
}
