#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The students of a class as the bulk deletion lists them, with what each
// has paid on his valid receipts.
struct EleveASupprimer {
    QString matricule;
    QString nomPrenom; // name, a blank and given names, trimmed
    QDate dateNaissance;
    QString lieuNaissance;
    QString sexe;
    QString classe;
    QString enRegle; // "Oui" or "Non"
    double montantVerse = 0.0;
};

class SupprimerListeEleves {
public:
    enum class Recherche { Matricule, NomsEtPrenoms };

    // The class's students whose matricule, or name and given names, contain
    // the search text (trimmed; "%" and "_" match themselves), by
    // name, given names, birth date and place. sansVersement keeps those who
    // have paid nothing (no valid receipt, or valid receipts of 0).
    static QList<EleveASupprimer> Liste(const QString& codeClasse, Recherche recherche, const QString& texte,
                                        bool sansVersement);
};
