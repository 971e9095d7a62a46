#pragma once

#include "data/RecordAsRead.h"
#include "platform/sql/SqlResult.h"

#include <QString>
#include <QStringList>

// The official exams and the series each offers (table examens_series), as
// the exam list and its dialog change them. No journal row.
class ManageExamen {
public:
    // login: whose desk writes; every write checks his account as stored.
    explicit ManageExamen(QString login = {}) : m_login(std::move(login)) {}

    SqlResult List() const;
    // Names of the series the exam offers.
    QStringList SeriesOf(int num) const;

    // Whether an exam other than exceptNum (-1: none) has the same name.
    bool NameTaken(const QString& nom, int exceptNum = -1) const;

    // The exam as its dialog shows it: its name and the series it offers.
    static RecordAsRead Read(int num);

    // Writes the exam and the series it offers (given by name) together, in one
    // transaction, each series locked first (AppError when one was deleted
    // meanwhile, nothing written). Returns the new exam's number.
    int Create(const QString& nom, const QStringList& series) const;
    // The exam's name, and its series replacing the former ones; refuses an
    // exam no longer as read (RecordChangedElsewhere) or gone (AppError).
    void Modify(const RecordAsRead& examen, const QString& nom, const QStringList& series) const;

    // An exam that ends a level stays: the refusal's message, or empty.
    QString CheckDelete(int num) const;
    // The exam and its links to series go together, unless CheckDelete
    // refuses it by then, under the exam's lock: that refusal, nothing deleted
    // (RecordChangedElsewhere when changed since listed).
    QString Delete(const RecordAsRead& listed) const;
    // The exam as a row of List() shows it, to delete it.
    static RecordAsRead Listed(const SqlRow& row);

private:
    QString m_login;
};
