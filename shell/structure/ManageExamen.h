#pragma once

#include "platform/sql/SqlResult.h"

#include <QString>
#include <QStringList>

// The official exams and the series each offers (table examens_series), as
// the exam list and its dialog change them. No journal row.
class ManageExamen {
public:
    SqlResult List() const;
    // Names of the series the exam offers.
    QStringList SeriesOf(int num) const;

    // Whether an exam other than exceptNum (-1: none) has the same name.
    bool NameTaken(const QString& nom, int exceptNum = -1) const;

    // Writes the exam and the series it offers (given by name) together, in one
    // transaction: a new exam when num is -1, else the exam of that number,
    // whose former series are replaced. Returns the exam's number.
    int Save(int num, const QString& nom, const QStringList& series) const;

    // An exam that ends a level stays: the refusal's message, or empty.
    QString CheckDelete(int num) const;
    // The exam and its links to series go together.
    void Delete(int num) const;
};
