#pragma once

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
// A receipt is listed when it paid at least one of its student's instalment
// rows (of the chosen fee and instalment, when one is chosen). Every search
// text is bound, its LIKE wildcards escaped.
class ListeVersements {
public:
    // Every row of the list, in its order.
    static SqlResult Liste(const ListeVersementsCriteres& criteres);
    // A piece of the list, and whether rows may follow it.
    struct Morceau {
        SqlResult lignes;
        bool suite = false;
    };
    // The rows that follow the last of `lues` in the list's order (from the
    // first when `lues` holds none), about `limite` of them. Read piece after
    // piece, they are the rows of one read, in its order: a receipt saved
    // meanwhile before the last row read is not seen, none is seen twice.
    static Morceau Suite(const ListeVersementsCriteres& criteres, const SqlResult& lues, int limite);

    // One key of the list's order: what it sorts on, the column of the rows
    // that holds it, and its direction.
    struct CleDeTri {
        QString expression;
        QString colonne;
        bool descendant = false;
    };
    // The keys of a sort field and direction, then the fixed tie-break keys
    // ending on the receipt number, which no two rows share; an unknown field
    // orders by the amount.
    static QList<CleDeTri> ClesDeTri(const QString& trich, const QString& trisens);
    // The ORDER BY clause of those keys.
    static QString OrdreDeTri(const QString& trich, const QString& trisens);

    // A column that leads the list's order and has a key to be read by in
    // ranges: the list's column, what it sorts on, the tables its ranges are
    // found on, whether the receipts lead the join of a range (else the
    // students), and whether a row may hold no value there.
    struct RangeKey {
        QString listColumn;
        QString expression;
        QString boundFrom;
        bool receiptsFirst = true;
        bool nullable = false;
    };

    // The fees validly linked to a level of the class (every class when the
    // code is empty), by label: columns ID, Libelle, Montant, Priorite.
    static SqlResult Frais(const QString& codeClasse);
    // The instalments of a fee, by order: columns ID, Ordre, Montant,
    // date_limite_payement, id_frais.
    static SqlResult Tranches(int idFrais);

private:
    static QString selection(const ListeVersementsCriteres& criteres, QVariantList& values,
                             bool receiptsFirst = false);
    static Morceau byRanges(const ListeVersementsCriteres& criteres, const RangeKey& key, bool descending,
                            const SqlResult& lues, int limite);
};
