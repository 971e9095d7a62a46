#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The students of the year who share their duplicate key (name and first name
// joined, every blank removed, compared by the server's collation) with at
// least one other student, grouped key by key.
class DoublonsEleves {
public:
    enum Critere { ParMatricule = 0, ParNomPrenom = 1 };

    // One grid line: matricule, name and first name, date of birth (dd/MM/yyyy),
    // place of birth, sex, class, "Oui"/"Non" in good standing, amount paid on
    // valid receipts ("0.00" when none).
    static constexpr int Colonnes = 8;
    using Ligne = QStringList;

    // The members of every duplicate group whose matricule (ParMatricule) or
    // name and first name (ParNomPrenom) begins with the search text. A group
    // of which no member matches is left out; the others show only their
    // matching members.
    static QList<Ligne> Rechercher(Critere critere, const QString& texte);
};
