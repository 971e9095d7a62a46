#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The students of the year who share their name with at least one other, as
// the name reads (the name followed by the first names, compared by NameKey:
// blanks, case and accents aside, an accent typed as a separate mark, a
// Cyrillic or Greek letter that looks Latin), grouped name by name: the
// twins a school mends, those stored before names were compared so included.
class DoublonsEleves {
public:
    enum Critere { ParMatricule = 0, ParNomPrenom = 1 };

    // One grid line: matricule, name and first name, date of birth (dd/MM/yyyy),
    // place of birth, sex, class, "Oui"/"Non" in good standing, amount paid on
    // valid receipts ("0.00" when none).
    static constexpr int Colonnes = 8;
    using Ligne = QStringList;
    // The matricules of each group, groups in the order of their key.
    using Groupes = QList<QStringList>;

    // Every group of the year, from one statement reading every student's
    // name: the keys are made here and sorted, and a group is a run of one
    // key, so that a year of 30,000 students costs one pass over its names,
    // not a comparison of every pair. Read when the search opens and after
    // a student is changed or deleted from it, not at every key typed.
    static Groupes Lire();

    // The members of the groups whose matricule (ParMatricule) or name and
    // first name (ParNomPrenom) begins with the search text, in one
    // statement. A group of which no member matches is left out; the others
    // show only their matching members, in the order of their name, first
    // name, birth and standing.
    static QList<Ligne> Rechercher(const Groupes& groupes, Critere critere, const QString& texte);
};
