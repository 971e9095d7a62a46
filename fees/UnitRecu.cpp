/*
 * Receipt form that keeps the year and login but cannot print: ImprimeRecu always raises AppError.
 */
#include "fees/UnitRecu.h"

#include "data/UniteCClasse.h"
#include "platform/AppError.h"

TFormRecu::TFormRecu(const QString& annee, const QString& login) : m_annee(annee), m_login(login) {}

TFormRecu::~TFormRecu() = default;

void TFormRecu::ImprimeRecu(const QString&, bool)
{
    throw AppError(QStringLiteral("Reçu indisponible."));
}
