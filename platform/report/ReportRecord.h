#pragma once

#include "platform/sql/SqlResult.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

// One record a report prints: named values, looked up without regard to the
// letter case of the name (queries spell columns in several cases).
class ReportRecord {
public:
    ReportRecord() = default;
    static ReportRecord FromMap(const QVariantMap& values);
    static ReportRecord FromSqlRecord(const QSqlRecord& record);
    static ReportRecord FromSqlRow(const SqlRow& row);

    // The value of a field; an invalid QVariant when there is no such field.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }
    bool contains(const QString& field) const { return indexOf(field) >= 0; }
    bool isEmpty() const { return m_fields.isEmpty(); }

    void setValue(const QString& field, const QVariant& value);
    void clear() { m_fields.clear(); }

private:
    int indexOf(const QString& field) const;

    QList<QPair<QString, QVariant>> m_fields;
};

// A value computed from a record: a group key, what a running total adds up.
using ReportRecordValue = std::function<QVariant(const ReportRecord&)>;

// The value of one field of the record.
ReportRecordValue ReportField(const QString& field);
