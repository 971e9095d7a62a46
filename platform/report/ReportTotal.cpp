/*
 * Keeps a running sum or count that add feeds one record at a time and reset sets back to zero;
 * value gives whichever the aggregate selects.
 */
#include "platform/report/ReportTotal.h"
#include "platform/report/ChainedSetter.h"

#include <utility>

ReportTotal::ReportTotal(QString name, ReportAggregate aggregate, ReportRecordValue value)
    : m_name(std::move(name)), m_aggregate(aggregate), m_value(std::move(value))
{
}

ReportTotal& ReportTotal::setSource(const ReportBand& band) { return AssignChained(*this, m_source, &band); }

ReportTotal& ReportTotal::setResetAfterPrint(bool reset)
{
    return AssignChained(*this, m_resetAfterPrint, reset);
}

void ReportTotal::reset()
{
    m_sum = 0.0;
    m_count = 0;
}

void ReportTotal::add(const ReportRecord& record)
{
    // A count with no value counts every record; with one, it counts only records whose value
    // converts to true.
    if (m_aggregate == ReportAggregate::Count) {
        if (!m_value || m_value(record).toBool())
            ++m_count;
        return;
    }
    // A sum with no value stays at zero.
    if (m_value)
        m_sum += m_value(record).toDouble();
}

QVariant ReportTotal::value() const
{
    if (m_aggregate == ReportAggregate::Count)
        return m_count;
    return m_sum;
}
