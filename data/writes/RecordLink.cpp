/*
 * Takes a save's share lock on its linking row and builds the message shown when that row is gone.
 */
#include "data/writes/RecordLink.h"

#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"

void RecordLink::LockShared() const
{
    // Outside a transaction the share lock would end with the statement, so the call is refused.
    if (!KVDataModule->InTransaction())
        throw AppError(QStringLiteral("Le verrou d'un enregistrement ne se prend que dans une transaction."));
    // An empty result means the link is gone, and the save stops before writing anything.
    if (KVDataModule->Year().run(query + QStringLiteral(" LOCK IN SHARE MODE"), values).isEmpty())
        throw AppError(brokenMessage);
}

QString RecordLink::BrokenElsewhere(const QString& subject, const QString& undone)
{
    return subject + QStringLiteral(" : ") + undone
           + QStringLiteral(" depuis un autre poste. Rien n'a été enregistré ; la fiche montre maintenant "
                            "ce qui est enregistré.");
}
