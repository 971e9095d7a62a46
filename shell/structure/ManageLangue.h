#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "platform/sql/SqlResult.h"

#include <QString>

// The teaching languages as their list and dialog change them. No journal row.
class ManageLangue {
public:
    explicit ManageLangue(const UserSession& session);

    SqlResult List() const;

    // The refusal of a save as its message; empty when the save may go on.
    // Codes and labels are compared with the stored ones as they read
    // (NameRules: case, accents and look-alike letters ignored).
    QString CheckCreate(const QString& code, const QString& libelle) const;
    QString CheckModify(const QString& code, const QString& libelle) const;
    // A language that a section or a class is taught in stays.
    QString CheckDelete(int id) const;

    // Each in one transaction, for a user holding "Gestion des sections" in
    // the active year (AppError otherwise, nothing written).
    // The language as its dialog shows it: code and label.
    static RecordAsRead Read(int id);
    void Create(const QString& code, const QString& libelle) const;
    // Refuses a language no longer as read (RecordChangedElsewhere) or gone
    // (AppError), nothing written.
    void Modify(const RecordAsRead& langue, const QString& libelle) const;
    // Unless CheckDelete refuses it by then, under its lock: that refusal,
    // nothing deleted (RecordChangedElsewhere when changed since listed).
    QString Delete(const RecordAsRead& listed) const;
    // The language as a row of List() shows it, to delete it.
    static RecordAsRead Listed(const SqlRow& row);

private:
    // Every row's code and label, for the duplicate rule (NameRules): a
    // school has a handful.
    static SqlResult CodesAndLabels();

    UserSession m_session;
};
