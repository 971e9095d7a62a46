#pragma once

#include "platform/sql/AppError.h"

// A save refused because another workstation changed the record since the
// form read it: nothing was written, and the form shows the stored record
// again before anything is saved over it.
class RecordChangedElsewhere : public AppError {
public:
    using AppError::AppError;
    // The same naming the record found changed (UnsettledSaves::RecordName),
    // so that this workstation's own unsettled save of it is told apart.
    RecordChangedElsewhere(const QString& message, const QString& record) : AppError(message), m_record(record) {}

    const QString& record() const { return m_record; }

private:
    QString m_record;
};
