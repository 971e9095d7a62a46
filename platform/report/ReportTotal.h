#pragma once

#include "platform/report/ReportRecord.h"

#include <QString>
#include <QVariant>

class ReportBand;

enum class ReportAggregate { Sum, Count };

// A running SUM or COUNT over the records of a data band (the main detail
// unless told otherwise). It starts from zero at each preparation of the
// report and, when it belongs to a group or page footer, again after that
// footer prints: the footer then shows the total of its group or page.
class ReportTotal {
public:
    // Sum adds up the value of each record; Count counts the records, or
    // only those whose value is true when a value is given.
    ReportTotal(QString name, ReportAggregate aggregate, ReportRecordValue value = {});

    const QString& name() const { return m_name; }
    ReportAggregate aggregate() const { return m_aggregate; }

    // The data band whose records are added up; null for the main detail.
    const ReportBand* source() const { return m_source; }
    ReportTotal& setSource(const ReportBand& band);

    bool resetsAfterPrint() const { return m_resetAfterPrint; }
    ReportTotal& setResetAfterPrint(bool reset);

    void reset();
    void add(const ReportRecord& record);
    // A double for sums, an integer for counts.
    QVariant value() const;

private:
    QString m_name;
    ReportAggregate m_aggregate;
    ReportRecordValue m_value;
    const ReportBand* m_source = nullptr;
    bool m_resetAfterPrint = false;
    double m_sum = 0.0;
    qlonglong m_count = 0;
};
