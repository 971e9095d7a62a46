#pragma once

#include "platform/sql/ListPieces.h"
#include "platform/sql/SqlResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

// What narrows and orders the payments list.
struct ListeVersementsCriteres {
    enum class Critere { Noms, Matricule, NumeroRecu, ReferenceBanque };
    enum class Etat { Valides, Annules, Tous };

    QString CodeClasse;   // empty: every class
    int IdFrais = -1;     // -1: every fee
    int IdTranche = -1;   // -1: every instalment
    Etat EtatRecu = Etat::Tous;
    Critere CritereRecherche = Critere::Noms;
    QString Recherche;    // empty: no search
    bool FiltrerPeriode = false;
    QDate Debut;
    QDate Fin;
    QString Trich = QStringLiteral("dat");
    QString Trisens = QStringLiteral("desc");
};

// The receipts of the working year, one row per receipt, as the payments list
// shows them: columns date, heure, NUMERO, montant_du_versement, etat, mat,
// nomp, classe, nom_banque, numero_quitancier, and nom (the student's name,
// a key of the order).
//
// Narrowed by a fee or an instalment, a receipt is listed when it paid on one
// of its student's instalment rows of it. Every search text is bound, its
// LIKE wildcards escaped.
class ListeVersements {
public:
    // Every row of the list, in its order.
    static SqlResult Liste(const ListeVersementsCriteres& criteres);
    // The rows that follow the last of `lues` in the list's order (from the
    // first when `lues` holds none), about `limite` of them (see ListPieces).
    static ListPiece Suite(const ListeVersementsCriteres& criteres, const SqlResult& lues, int limite);

    // The keys of a sort field and direction, then the fixed tie-break keys
    // ending on the receipt number, which no two rows share; an unknown field
    // orders by the amount.
    static QList<SortKey> ClesDeTri(const QString& trich, const QString& trisens);
    // The ORDER BY clause of those keys.
    static QString OrdreDeTri(const QString& trich, const QString& trisens);

    // The fees validly linked to a level of the class (every class when the
    // code is empty), by label: columns ID, Libelle, Montant, Priorite.
    static SqlResult Frais(const QString& codeClasse);
    // The instalments of a fee, by order: columns ID, Ordre, Montant,
    // date_limite_payement, id_frais.
    static SqlResult Tranches(int idFrais);

private:
    static QString selection(const ListeVersementsCriteres& criteres, QVariantList& values,
                             bool receiptsFirst = false);
};
