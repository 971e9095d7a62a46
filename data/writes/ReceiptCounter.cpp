/*
 * Moves the year's receipt counter forward with a single upsert that can never lower it.
 */
#include "data/writes/ReceiptCounter.h"

#include "data/KVDataModuleU.h"

namespace ReceiptCounter {

QString CarryPastStatement()
{
    // If row 1 is absent it is created; otherwise GREATEST keeps the larger value, so a counter of
    // 120 stays 120 when 95 is given.
    return QStringLiteral("INSERT INTO compteur_recu (id, dernier_numero) VALUES (1, ?) "
                          "ON DUPLICATE KEY UPDATE dernier_numero = GREATEST(dernier_numero, VALUES(dernier_numero))");
}

void CarryPast(int highest)
{
    KVDataModule->Year().run(CarryPastStatement(), {highest});
}

} // namespace ReceiptCounter
