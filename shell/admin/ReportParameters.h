#pragma once

#include "data/UserSession.h"
#include "platform/sql/SqlResult.h"

#include <QString>

// The report options of the year (table parametre_etat, one row): the title
// printed on payment receipts and the report-card format.
class ReportParameters {
public:
    // "SELECT * from parametre_etat LIMIT 1".
    static SqlResult Read();
    // Writes the title (trimmed) and, when one is chosen, the format. With no
    // format chosen the stored one stays: other programs of the school set it.
    // Only a user holding "Paramètres globaux" in the active year writes
    // (AppError otherwise, nothing written).
    static void Save(const UserSession& session, const QString& titreRecu, const QString& formatBulletin);
};
