#pragma once

#include "platform/sql/SqlResult.h"

#include <QString>

// The teaching languages as their list and dialog change them. No journal row.
class ManageLangue {
public:
    explicit ManageLangue(QString annee);

    SqlResult List() const;

    // The refusal of a save as its message; empty when the save may go on.
    // Codes and labels are compared with the stored ones without regard to case.
    QString CheckCreate(const QString& code, const QString& libelle) const;
    QString CheckModify(const QString& code, const QString& libelle) const;
    // A language that a section or a class is taught in stays.
    QString CheckDelete(int id) const;

    // Each in one transaction.
    void Create(const QString& code, const QString& libelle) const;
    void Modify(const QString& code, const QString& libelle) const;
    void Delete(int id) const;

private:
    QString m_annee;
};
