#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "platform/sql/SqlResult.h"

#include <QString>

// The reduction reasons of the year chosen at login (table motif_reduction):
// a reason takes either at most a fixed amount off a fee ("Montant variable")
// or a rate of the fee's amount ("Pourcentage", above 0 and at most 1). Names
// are unique once blanks are removed and letter case ignored. Each write runs
// in one transaction of the data module with its journal row, and raises
// AppError after rolling it back; only a user holding "Réduction des frais"
// in the active year writes (AppError otherwise, nothing written). The
// session's login signs the journal rows.
class GestionMotifReduction {
public:
    static inline const QString MontantVariable = QStringLiteral("Montant variable");
    static inline const QString Pourcentage = QStringLiteral("Pourcentage");

    // id_motifReduction, motif, typeReduction, valeurReduction of the reasons
    // whose name contains the trimmed search text (all when it is blank), by
    // type then name.
    static SqlResult Liste(const QString& recherche);

    // Why a reason as typed cannot be saved, or nothing. idExclu: the reason
    // being edited (0 for a new one), which may keep its own name.
    static QString Verifier(const QString& motif, const QString& typeReduction, double valeur, int idExclu);

    static void Ajouter(const QString& motif, const QString& typeReduction, double valeur,
                        const UserSession& session);
    // The reason as its editor shows it: name, type and value.
    static RecordAsRead Lire(int id);
    // The journal names the former name as read. Refuses a reason no longer
    // as read (RecordChangedElsewhere) or gone (AppError), nothing written.
    static void Modifier(const RecordAsRead& lu, const QString& motif, const QString& typeReduction, double valeur,
                         const UserSession& session);

    // Whether a reduction of the year names the reason.
    static bool EstUtilise(int id);
    // False, nothing deleted, when a reduction uses it by then (checked
    // again under its lock); RecordChangedElsewhere when changed since listed.
    static bool Supprimer(const RecordAsRead& liste, const UserSession& session);
    // The reason as a row of Liste() shows it, to delete it.
    static RecordAsRead CommeListe(const SqlRow& ligne);
};
