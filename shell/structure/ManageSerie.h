#pragma once

#include "data/RecordAsRead.h"
#include "platform/sql/SqlResult.h"

#include <QString>

// The exam series as their list and dialog change them. No journal row.
class ManageSerie {
public:
    // login: whose desk writes; every write checks his account as stored.
    explicit ManageSerie(QString login = {}) : m_login(std::move(login)) {}

    SqlResult List() const;

    // Whether a series other than exceptNum (-1: none) has the same name.
    bool NameTaken(const QString& nom, int exceptNum = -1) const;

    // The series as its dialog shows it: its name.
    static RecordAsRead Read(int num);

    // Each in one transaction. A rename refuses a series no longer as read
    // (RecordChangedElsewhere) or gone (AppError).
    void Create(const QString& nom) const;
    void Modify(const RecordAsRead& serie, const QString& nom) const;
    // Unless CheckDelete refuses it by then, under the series' lock: that
    // refusal, nothing deleted (RecordChangedElsewhere when changed since listed).
    QString Delete(const RecordAsRead& listed) const;
    // The series as a row of List() shows it, to delete it.
    static RecordAsRead Listed(const SqlRow& row);

    // A series that an exam offers stays: the refusal's message, or empty.
    QString CheckDelete(int num) const;

private:
    QString m_login;
};
