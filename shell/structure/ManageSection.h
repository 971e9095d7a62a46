#pragma once

#include "platform/sql/SqlResult.h"

#include <QString>

// The school's sections as their list and dialog change them. No journal row.
class ManageSection {
public:
    explicit ManageSection(QString annee);

    // Sections with the label of their language; one whose language row is
    // missing is not listed.
    SqlResult List() const;

    // The refusal of a save as its message; empty when the save may go on.
    QString CheckCreate(const QString& code, const QString& libelle) const;
    QString CheckModify(const QString& code, const QString& libelle) const;
    // A section that levels belong to stays.
    QString CheckDelete(int id) const;

    // Each in one transaction.
    void Create(const QString& code, const QString& libelle, int idLangue) const;
    void Modify(const QString& code, const QString& libelle, int idLangue) const;
    void Delete(int id) const;

private:
    QString m_annee;
};
