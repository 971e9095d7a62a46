#pragma once

#include "data/MarkedSave.h"
#include "platform/sql/ListPieces.h"
#include "platform/sql/SqlResult.h"

#include <QString>
#include <QStringList>

// The student list of the consultation form: its filters, its head count and
// the commands on one student (suspend, reactivate, delete with all his rows).
class ConsultationEleves {
public:
    // Status filter, by item of the form's list.
    enum Regularite { Tous = 0, Reguliers, Irreguliers, Suspendus, Exclus, Actifs };

    struct Filtre {
        int Regularite = Actifs;
        QString CodeNiveau;  // empty: every level
        QString CodeClasse;  // empty: every class of the level (the level is then ignored otherwise)
        QString NomPrenom;   // part of the name and first names, any case
        QString Matricule;   // part of the matricule, any case
        QString Trich = QStringLiteral("nom");   // sort column, one of ColonnesTriables()
        QString Trisens = QStringLiteral("asc"); // ASC or DESC
    };

    // The columns the list may be sorted on.
    static const QStringList& ColonnesTriables();

    // Columns mat, nomp, nom, pnom, dnais, lnais, sexe, exclu, classe,
    // code_niveau, en_regle and redoublant ("Oui"/"Non"). Students whose class
    // or level row is missing are not listed.
    static SqlResult Liste(const Filtre& filtre);
    // The rows that follow the last of `lues` in the list's order (from the
    // first when `lues` holds none), about `limite` of them (see ListPieces).
    static ListPiece Suite(const Filtre& filtre, const SqlResult& lues, int limite);
    // The list's order: the column and direction asked (the name when the
    // column is not one of ColonnesTriables()), then the name and the
    // matricule.
    static QList<SortKey> ClesDeTri(const QString& trich, const QString& trisens);

    // The two statistics lines (head count by sex, then those in good
    // standing) of the students of a status and, when given, of a class.
    static QStringList Statistiques(int regularite, const QString& codeClasse);

    // One transaction each, for login (still holding the deletion's right as
    // stored); the class head count follows the status (year database
    // triggers). The list showed the student in the other state: one another
    // desk suspended or reactivated since is told so, nothing written.
    static void Suspendre(const QString& login, const QString& matricule);
    static void Reactiver(const QString& login, const QString& matricule);
    static inline const QString DejaSuspendu = QStringLiteral(
        "Cet élève a déjà été suspendu depuis un autre poste : rien n'a été enregistré. La liste montre maintenant "
        "son état enregistré.");
    static inline const QString DejaReactive = QStringLiteral(
        "Cet élève a déjà été réactivé depuis un autre poste : rien n'a été enregistré. La liste montre maintenant "
        "son état enregistré.");

    // Deletes the student with every row that refers to him (discipline, marks
    // and averages, cancelled receipts, schedule, exam candidacies, photo, person) and
    // journals it under login,
    // in one transaction with `mark` (a new one when empty, see
    // SaveCall). login must still hold the deletion's right as stored,
    // and the student still be in codeClasse under his name, as the list
    // showed him (RecordChangedElsewhere otherwise), holding no valid receipt
    // (StudentHoldsValidReceipts otherwise).
    // Failures roll back and raise the cause.
    static MarkedSaveOutcome Supprimer(const QString& login, const QString& matricule, const QString& nom,
                                       const QString& prenom, const QString& codeClasse, const QString& mark = {});

private:
    static QString selection(const Filtre& filtre, QVariantList& values, bool personsFirst);
    static void changerEtat(const QString& login, const QString& matricule, bool reactiver);
};
