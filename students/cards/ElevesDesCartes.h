#pragma once

#include "platform/sql/ListPieces.h"
#include "platform/sql/SqlResult.h"

#include <QSet>
#include <QString>
#include <QStringList>

class TickedKeys;

// The students the card picker offers: those of a class, or of a level, not
// excluded, by name, first names and matricule, less those already chosen.
class ElevesDesCartes {
public:
    struct Filtre {
        QString CodeClasse;       // empty: every class of the level
        QString CodeNiveau;       // empty with no class: nobody
        bool EnRegleUniquement = true;
        bool AvecPhotoUniquement = false;
        QString Matricule;        // the matricule's start
        QString Nom;              // the name's or the first names' start
        QSet<QString> Choisis;    // the matricules chosen already
    };

    // Columns mat, nom, pnom, nat, tel, adr, pere, mere, lnais, dnais, sexe
    // ("Féminin", "Masculin" or empty) and classe.
    static SqlResult Liste(const Filtre& filtre);
    // The rows after the last of `lues` in the list's order, about `limite`.
    static ListPiece Suite(const Filtre& filtre, const SqlResult& lues, int limite);
    // How many students the list holds.
    static int Effectif(const Filtre& filtre);
    // The students the ticks leave ticked, read through the list's own
    // filter in its order: with "all" ticked, those never shown included.
    static SqlResult Coches(const Filtre& filtre, const TickedKeys& coches);

private:
    static QString selection(const Filtre& filtre, const QString& colonnes, QVariantList& values);
};
