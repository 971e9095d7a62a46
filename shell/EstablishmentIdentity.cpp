#include "shell/EstablishmentIdentity.h"
#include "data/KVDataModuleU.h"
#include "data/UnitParametres.h"

EstablishmentIdentity LoadEstablishmentIdentity(const QString& annee)
{
    const auto text = [&annee](const char* key) {
        return TParametre::GetParamValueText(annee, QLatin1String(key), QString());
    };
    EstablishmentIdentity identity;
    identity.nomFr = KVDataModule->Year()
                         .run(QStringLiteral("SELECT nom_fr FROM configuration"))
                         .text(QStringLiteral("nom_fr"));
    identity.logo = TParametre::GetParamValueBlob(annee, QStringLiteral("ORVANE_LOGO_ETABLISSEMENT"));
    identity.nameLine = identity.nomFr + QStringLiteral(" -- ") + text("ORVANE_SCHOOL_NAME_EN");
    identity.mottoLine = text("ORVANE_SCHOOL_DEVISE_FR") + QStringLiteral(" -- ")
                         + text("ORVANE_SCHOOL_DEVISE_EN");
    return identity;
}

bool FeesPaidInMultipleBanks(const QString& annee)
{
    return TParametre::GetParamValueText(annee,
                                         QStringLiteral("CALVORINE_SCHOOL_FEES_PAYED_IN_MULTIPLE_BANK"),
                                         QStringLiteral("0"))
           == QLatin1String("1");
}
