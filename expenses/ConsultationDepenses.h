#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "fees/accounts/MoneyCents.h"
#include "platform/sql/SqlResult.h"

#include <QDate>
#include <QString>

#include <optional>

// The expense lines as the consultation lists them, and the two changes it
// makes to one line: a new amount, or its cancellation (the line is deleted,
// its expense and number stay).
class ConsultationDepenses {
public:
    struct Filtre {
        QString nomCharge;            // the charge labels beginning with it (blank: all)
        QString numeroDepense;        // the expense numbers containing it (blank: all)
        int idCategorie = 0;          // 0: every category
        std::optional<QDate> debut;   // the period, both days included; none: all dates
        std::optional<QDate> fin;
        QString trich;                // nom_charge, nom_categorie, date_depense; else by amount
        QString trisens = QStringLiteral("asc");
    };

    // id_lignedepense, mtant, nom_charge, nom_categorie, date_depense,
    // id_charge, id_depense, numero_depense.
    static SqlResult Liste(const Filtre& filtre);

    // The line as the consultation shows it, read when a change is asked:
    // the change compares it under the line's lock, so that another desk's
    // change is never overwritten unseen. None when the line is gone.
    static std::optional<RecordAsRead> LigneLue(int idLigneDepense);
    // The same as a row of Liste shows it.
    static RecordAsRead LigneMontree(const SqlResult& liste, int row);

    inline static const QString DejaAnnulee = QStringLiteral(
        "Cette ligne de dépense a déjà été annulée depuis un autre poste : rien n'a été fait. "
        "La liste montre maintenant les dépenses enregistrées.");

    // Writes need the right to write expenses, in the session and as stored
    // now; each raises AppError after the rollback.
    static void ModifierMontant(const UserSession& session, const RecordAsRead& ligneLue, Cents montant);
    // A line already cancelled at another desk raises DejaAnnulee.
    static void AnnulerLigne(const UserSession& session, const RecordAsRead& ligneLue);
};
