#pragma once

#include "data/RecordAsRead.h"
#include "data/entities/UniteCFrais.h"

#include <QList>
#include <QString>

// The fees of one student (his instalment rows, tranche_eleve) among the fees
// of his level, in the year chosen at login.
//
// Only fees on which he has no valid payment are handled here: a fee is given
// to him as one row per standard instalment, and withdrawn by deleting his
// rows (no receipt at all) or cancelling them (only cancelled receipts, whose
// payment rows still point to them). Each add or withdrawal is one
// transaction of the data module that first locks his eleve row, so that a
// second cashier working on him waits and then reads what was written; his
// en_regle then follows the good-standing test both ways, with a journal row
// only when it changes. A failure rolls the whole change back and goes on as
// AppError.
class ParametrageFraisParEleve {
public:
    // Who the change is for, as the journal rows name him.
    struct Eleve {
        QString Matricule;
        QString Nom;
        QString Prenom;
    };

    enum class Retrait {
        Supprime,           // no receipt on the fee: his rows deleted
        Annule,             // only cancelled receipts: his rows cancelled ("A")
        VersementsValides,  // a valid receipt: nothing changed
    };

    // The fees linked to the level (whatever the link's state) that have
    // instalments and on which the student has no line of a valid receipt,
    // as "(3,5,9)"; empty when there is none.
    static QString FraisAvecAucunVersement(const QString& matricule, const QString& codeNiveau);

    // The ids of such a text; empty for an empty text. Anything but "(" ids
    // joined by "," ")" raises AppError.
    static QList<int> IdsFromListe(const QString& listeIdFrais);

    // Among the ids, the fees of which the student holds valid rows.
    static QList<TCFrais> FraisEleve(const QString& matricule, const QList<int>& ids);
    // Among the ids, the fees validly linked to the level of which he holds no valid row.
    static QList<TCFrais> FraisNiveau(const QString& matricule, const QString& codeNiveau,
                                      const QList<int>& ids);

    // His fees as the form's list shows them, read with the list: giving or
    // withdrawing a fee compares them under his lock, so that what another
    // desk gave or withdrew meanwhile is never done twice. None when he is gone.
    static std::optional<RecordAsRead> FraisLus(const QString& matricule);

    inline static const QString DejaRetire = QStringLiteral(
        "Ce frais a déjà été retiré à cet élève depuis un autre poste : rien n'a été enregistré. "
        "La liste montre maintenant ses frais enregistrés.");

    // Gives him the fee's standard instalments. Refused (AppError, nothing
    // written) when his fees changed since fraisLus was read, as when another
    // workstation has just given it to him, or when the fee is no longer on
    // his level.
    static void AjouterFrais(const TCFrais& frais, const Eleve& eleve, const QString& annee,
                             const QString& login, const RecordAsRead& fraisLus);

    // Withdraws the fee from him. outcome is set as soon as the way is
    // known, so that a failure can be told the way it failed. A fee another
    // desk withdrew meanwhile is refused with DejaRetire.
    static void RetirerFrais(const TCFrais& frais, const Eleve& eleve, const QString& annee,
                             const QString& login, const RecordAsRead& fraisLus, Retrait& outcome);
};
