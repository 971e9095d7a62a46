#pragma once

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

    // Writes need the session's right to write expenses; each raises AppError
    // after the rollback.
    static void ModifierMontant(const UserSession& session, int idLigneDepense, Cents montant);
    static void AnnulerLigne(const UserSession& session, int idLigneDepense);
};
