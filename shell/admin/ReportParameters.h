#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "platform/sql/SqlResult.h"

#include <QString>

#include <optional>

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
    // The row as the form read it; none when the table is empty.
    static std::optional<RecordAsRead> ReadAsStored();
    // A row read by the form is first locked and compared: another
    // workstation's change since (RecordChangedElsewhere) or its deletion
    // (AppError) writes nothing.
    static void Save(const UserSession& session, const QString& titreRecu, const QString& formatBulletin,
                     const std::optional<RecordAsRead>& read = std::nullopt);
};
