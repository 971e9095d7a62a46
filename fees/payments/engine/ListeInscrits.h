#pragma once

#include "platform/sql/ListPieces.h"
#include "platform/sql/SqlResult.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// One student of the enrolled-student picker, with what its actions pass on.
struct EleveInscrit {
    QString mat;
    QString nom;
    QString pnom;
    QString lnais;
    QDate dnais;
    QString lib;         // class label
    QString niveau;      // level code
    QString code_classe;

    static EleveInscrit FromRow(const SqlResult& rows, int row);
};

// What narrows and orders the picker's list.
struct ListeInscritsCriteres {
    QString Recherche;              // part of the name and first name, or of the matricule
    bool ParMatricule = false;      // the search text is a matricule
    QString CodeClasse;             // empty: every class
    quint8 Appel = 0;               // the picker's action, which also filters the list
    bool EnRegleSeulement = false;  // with Appel 2: only students who owe nothing
    QString Trich = QStringLiteral("nom");
    QString Trisens = QStringLiteral("asc");
};

// The students of the working year who are not excluded, as the picker lists
// them: columns mat, nom, pnom, lnais, dnais, montant_verse, lib, niveau,
// code_classe.
class ListeInscrits {
public:
    static SqlResult Liste(const ListeInscritsCriteres& criteres);
    // The rows that follow the last of `lues` in the list's order (from the
    // first when `lues` holds none), about `limite` of them (see ListPieces).
    static ListPiece Suite(const ListeInscritsCriteres& criteres, const SqlResult& lues, int limite);
    // The list's order: the column asked, then the fixed keys ending on the
    // matricule; an unknown column orders by name, first names and matricule.
    static QList<SortKey> ClesDeTri(const QString& trich, const QString& trisens);

    // The ORDER BY clause of a sort column and direction; an unknown column
    // gives the order by name, first name and matricule.
    static QString OrdreDeTri(const QString& trich, const QString& trisens);

    // A click on a column title reverses the direction: "desc" after exactly
    // "asc", "asc" after anything else.
    static QString SensSuivant(const QString& trisens);

private:
    static QString selection(const ListeInscritsCriteres& criteres, QVariantList& values);
};
