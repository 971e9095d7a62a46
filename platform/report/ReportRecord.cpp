/*
 * Stores a record's fields as an ordered list of name and value pairs. The factories copy them
 * from a map, a QSqlRecord or a SqlRow. Lookup is a linear scan that ignores letter case and stops
 * at the first match, which both value and setValue rely on.
 */
#include "platform/report/ReportRecord.h"

ReportRecord ReportRecord::FromMap(const QVariantMap& values)
{
    ReportRecord record;
    // QVariantMap iterates by key, so the fields come out sorted by name with case-sensitive
    // ordering.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        record.m_fields.append({it.key(), it.value()});
    return record;
}

ReportRecord ReportRecord::FromSqlRecord(const QSqlRecord& source)
{
    ReportRecord record;
    // Column names that differ only in case are all kept, but a lookup only ever reaches the first
    // of them.
    for (int i = 0; i < source.count(); ++i)
        record.m_fields.append({source.fieldName(i), source.value(i)});
    return record;
}

ReportRecord ReportRecord::FromSqlRow(const SqlRow& source)
{
    ReportRecord record;
    record.m_fields.reserve(source.count());
    for (int i = 0; i < source.count(); ++i)
        record.m_fields.append({source.fieldName(i), source.value(i)});
    return record;
}

int ReportRecord::indexOf(const QString& field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        // For example, "NOM" finds a field stored as "nom".
        if (m_fields[i].first.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant ReportRecord::value(const QString& field) const
{
    const int index = indexOf(field);
    // A missing field gives an invalid QVariant, which is not the same as a null value stored
    // under that name.
    return index < 0 ? QVariant() : m_fields[index].second;
}

void ReportRecord::setValue(const QString& field, const QVariant& value)
{
    const int index = indexOf(field);
    // A new field is appended under the spelling given here.
    if (index < 0)
        m_fields.append({field, value});
    else
        m_fields[index].second = value;
}

ReportRecordValue ReportField(const QString& field)
{
    // The name is captured by value, and the lookup runs again on each call with whatever record
    // is passed.
    return [field](const ReportRecord& record) { return record.value(field); };
}
