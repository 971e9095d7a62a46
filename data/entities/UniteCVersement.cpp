/*
 * Constructs a payment part, copying receipt number, instalment row id and amount.
 */
#include "data/entities/UniteCVersement.h"

TCVersement::TCVersement(const QString& numeroRecu, int idTrancheEleve, double montant)
    : Numero_Recu(numeroRecu), Id_Tranche_Eleve(idTrancheEleve), Montant(montant)
{
}
