#pragma once

#include "platform/sql/SqlResult.h"

#include <QString>

// The exam series as their list and dialog change them. No journal row.
class ManageSerie {
public:
    SqlResult List() const;

    // Whether a series other than exceptNum (-1: none) has the same name.
    bool NameTaken(const QString& nom, int exceptNum = -1) const;

    // Each in one transaction.
    void Create(const QString& nom) const;
    void Modify(int num, const QString& nom) const;
    void Delete(int num) const;

    // A series that an exam offers stays: the refusal's message, or empty.
    QString CheckDelete(int num) const;
};
