/*
 * Turns the year's establishment record into the main window's display lines, and reads one fee
 * parameter as a flag.
 */
#include "shell/EstablishmentIdentity.h"
#include "data/EstablishmentRecord.h"
#include "data/UnitParametres.h"

EstablishmentIdentity LoadEstablishmentIdentity(const QString& annee)
{
    const EstablishmentRecord record = EstablishmentRecord::Read(annee);
    EstablishmentIdentity identity;
    identity.nomFr = record.nomFr;
    identity.logo = record.logo;
    // Names "A" and "B" give "A -- B"; an empty English name leaves a trailing " -- ".
    identity.nameLine = record.nomFr + QStringLiteral(" -- ") + record.nomEn;
    identity.mottoLine = record.deviseFr + QStringLiteral(" -- ") + record.deviseEn;
    return identity;
}

bool FeesPaidInMultipleBanks(const QString& annee)
{
    // Only the exact text "1" counts as true; the default "0" or any other value gives false.
    return TParametre::GetParamValueText(annee,
                                         QStringLiteral("CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK"),
                                         QStringLiteral("0"))
           == QLatin1String("1");
}
