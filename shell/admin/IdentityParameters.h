#pragma once

#include <QList>
#include <QString>

// The year's parameters that repeat the establishment's identity for the
// programs sharing the year database (marks, report cards), which may still
// read them. This program reads the identity from the configuration row
// only; the identity form copies the row into these parameters in the same
// transaction, so every reader sees what the school typed, and the parameter
// editor shows them without letting them drift apart from the row.
class IdentityParameters {
public:
    struct Parameter {
        QString key;    // parametres.nom
        QString column; // the configuration column it repeats
        QString type;   // "CH" or "IM"
        QString description;
    };

    static const QList<Parameter>& All();
    // Keys compare without regard to case, as in the table.
    static bool Covers(const QString& key);

    // Copies the configuration row into the parameters, inserting a missing
    // one; to be run inside the transaction that wrote the row.
    static void CopyFromConfiguration();

    static inline const QString EditedByTheIdentityForm = QStringLiteral(
        "Ce paramètre reprend l'identité de l'établissement : il se modifie dans Paramètres > "
        "Paramètres globaux de l'établissement.");
};
