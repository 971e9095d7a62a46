#pragma once

#include "platform/sql/SqlResult.h"

#include <QByteArray>
#include <QString>

// The lists of the school's classes and students that the photo service
// works with, read from the year database. Nothing is written to it.
class PhotoServiceData {
public:
    // One row per class (code, nom), in the order of the levels then of the codes.
    SqlResult Classes() const;
    // One row per student placed in a class whose level exists, excluded and
    // suspended students included: matricule, nom, prenom, date_naissance
    // (dd/mm/yyyy), lieu_naissance, sexe, classe, en_regle.
    SqlResult Students() const;

    // "classes.json" and "students.json" in the folder, one record per line,
    // existing files replaced, both or neither. Raises AppError when a file
    // cannot be written.
    void WriteFiles(const QString& folder) const;

    // The body sent to the service: {"classes": [...], "students": [...]}, UTF-8.
    QByteArray RequestBody() const;
};
