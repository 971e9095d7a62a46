/*
 * Constructs instalment records, copying each argument into its field.
 */
#include "data/entities/UniteCTranche.h"

TCTranche::TCTranche(int id, int ordre, double montant, const QDate& dateLimitePayement, int idFrais)
    : Id(id), Ordre(ordre), Montant(montant), DateLimitePayement(dateLimitePayement), IdFrais(idFrais)
{
}

// Without an id, delegates to the full constructor with Id 0.
TCTranche::TCTranche(int ordre, double montant, const QDate& dateLimitePayement, int idFrais)
    : TCTranche(0, ordre, montant, dateLimitePayement, idFrais)
{
}
