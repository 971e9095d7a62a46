#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "fees/accounts/MoneyCents.h"
#include "platform/sql/SqlResult.h"

#include <QString>

// The expense categories of the year chosen at login: their list with what
// was spent in each, and the checks and writes of the category form. Writes
// run in the data module's transaction and need the session's right to write
// expenses; a failure is rolled back and raised as AppError.
class CategoriesCharge {
public:
    // lib, plafond_depense, total_depense, consommation, id; filtered by the
    // search text and ordered by label in the direction given.
    static SqlResult Liste(const QString& recherche, const QString& trisens);

    // Why a category as typed cannot be saved, or nothing. idExclu: the
    // category being modified (0 for a new one), which may keep its label; a
    // ceiling is either 0 (no ceiling) or not below what the category spent.
    static QString Verifier(const QString& lib, Cents plafond, int idExclu);

    static int Ajouter(const UserSession& session, const QString& lib, Cents plafond);
    // The category as the edit panel shows it: label and ceiling.
    static RecordAsRead Lire(int id);
    // Refuses a category no longer as read (RecordChangedElsewhere) or gone
    // (AppError), nothing written.
    static void Modifier(const UserSession& session, const RecordAsRead& categorie, const QString& lib,
                         Cents plafond);

    // Whether a charge belongs to the category (it cannot then be deleted).
    static bool EstUtilisee(int id);
    // False, nothing deleted, when a charge uses it by then (checked again
    // under its lock); RecordChangedElsewhere when changed since listed.
    static bool Supprimer(const UserSession& session, const RecordAsRead& liste);
    // The category as a row of Liste() shows it, to delete it.
    static RecordAsRead CommeListe(const SqlRow& ligne);

    // What the category spent, in cents.
    static Cents Depense(int id);
};
