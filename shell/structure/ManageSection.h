#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "platform/sql/SqlResult.h"

#include <QString>

// The school's sections as their list and dialog change them. No journal row.
class ManageSection {
public:
    explicit ManageSection(const UserSession& session);

    // Sections with the label of their language; one whose language row is
    // missing is not listed.
    SqlResult List() const;

    // The refusal of a save as its message; empty when the save may go on.
    QString CheckCreate(const QString& code, const QString& libelle) const;
    QString CheckModify(const QString& code, const QString& libelle) const;
    // A section that levels belong to stays.
    QString CheckDelete(int id) const;

    // The section as its dialog shows it: code, label and language.
    static RecordAsRead Read(int id);

    // Each in one transaction, for a user holding "Gestion des sections" in
    // the active year (AppError otherwise, nothing written), once the language
    // is locked (AppError when it was deleted meanwhile). A change refuses a
    // section no longer as read (RecordChangedElsewhere) or gone (AppError).
    void Create(const QString& code, const QString& libelle, int idLangue) const;
    void Modify(const RecordAsRead& section, const QString& libelle, int idLangue) const;
    // Unless CheckDelete refuses it by then, under its lock: that refusal,
    // nothing deleted (RecordChangedElsewhere when changed since listed).
    QString Delete(const RecordAsRead& listed) const;
    // The section as a row of List() shows it, to delete it.
    static RecordAsRead Listed(const SqlRow& row);

private:
    // Every row's code and label, for the duplicate rule (NameRules): a
    // school has a handful.
    static SqlResult CodesAndLabels();

    UserSession m_session;
};
