/*
 * Decides which buttons of the payment list are enabled, from the session's year state and rights,
 * the selected receipt's state and a menu flag.
 */
#include "fees/payments/forms/ListeVersementBoutons.h"

#include "data/UnitParametres.h"
#include "fees/payments/engine/PaymentEntryRules.h"

namespace ListeVersementBoutons {

bool Annuler(const UserSession& session, const QString& etat)
{
    // Cancelling needs the active year, the right and a receipt in state "V".
    return session.AnneeActive && session.HasRight(QStringLiteral("VERSEMENT_ANNULE")) && etat == QLatin1String("V");
}

bool Reimprimer(const UserSession& session, const QString& etat)
{
    // Reprinting is also allowed in an inactive year to a user holding MODIFIER_LES_ARCHIVES.
    return (session.AnneeActive || session.HasRight(QStringLiteral("MODIFIER_LES_ARCHIVES")))
           && session.HasRight(QStringLiteral("VERSEMENT_REIMPRIMER")) && etat == QLatin1String("V");
}

bool Duplicata(const UserSession& session)
{
    return session.HasRight(QStringLiteral("ELEVE_IMPRESSION"));
}

bool Nouveau(bool menuVersementNouveau)
{
    return menuVersementNouveau;
}

bool ModifierReferenceBanque(bool menuVersementNouveau, const QString& annee)
{
    // An unset parameter reads as "0", which keeps the button off.
    return menuVersementNouveau
           && TParametre::GetParamValueText(annee, PaymentEntryRules::ParamPlusieursBanques, QStringLiteral("0"))
                  == QLatin1String("1");
}

} // namespace ListeVersementBoutons
