#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "platform/sql/SqlResult.h"

#include <QString>

// The charges (expense headings) of the year chosen at login, each in one
// category. Writes need the session's right to write expenses, run in the
// data module's transaction and raise AppError after the rollback.
class Charges {
public:
    // id_charge, nom_charge, nom_categorie, id_categorie, reguliere; filtered
    // by the search text, ordered by category ("nom_categorie") or by charge
    // (anything else) in the direction given, then by the other label.
    static SqlResult Liste(const QString& recherche, const QString& trich, const QString& trisens);

    // Why a charge as typed cannot be saved, or nothing. idExclu: the charge
    // being modified (0 for a new one), which may keep its label.
    static QString Verifier(const QString& lib, int idCategorie, int idExclu);

    // The charge as the edit panel shows it: label, category, regularity.
    static RecordAsRead Lire(int id);

    // Both lock the category first: one deleted meanwhile refuses the save
    // (AppError, nothing written). A change refuses a charge no longer as read
    // (RecordChangedElsewhere) or gone (AppError).
    static int Ajouter(const UserSession& session, const QString& lib, int idCategorie, bool reguliere);
    static void Modifier(const UserSession& session, const RecordAsRead& charge, const QString& lib, int idCategorie,
                         bool reguliere);

    // Whether an expense line names the charge (it cannot then be deleted).
    static bool EstUtilisee(int id);
    // False, nothing deleted, when an expense line uses it by then (checked
    // again under its lock); RecordChangedElsewhere when changed since listed.
    static bool Supprimer(const UserSession& session, const RecordAsRead& liste);
    // The charge as a row of Liste() shows it, to delete it.
    static RecordAsRead CommeListe(const SqlRow& ligne);

    // The quick-add dialog's category: its label alone (no ceiling); why it
    // cannot be added, or nothing, and the new id.
    static QString VerifierCategorie(const QString& lib);
    static int AjouterCategorie(const UserSession& session, const QString& lib);
};
