/*
 * Stores the fee line as given. Reduction is listed last, in field order, although the constructor
 * takes it as its second argument.
 */
#include "data/entities/UniteCRecuFrais.h"

TCRecu_Frais::TCRecu_Frais(const QString& numeroRecu, int idFraisNiveau, double reduction,
                           double montantDejaVerse, double montantDuVersement, double solde)
    : Numero_Recu(numeroRecu),
      Id_Frais_Niveau(idFraisNiveau),
      Montant_Deja_Verse(montantDejaVerse),
      Montant_Du_Versement(montantDuVersement),
      Solde(solde),
      Reduction(reduction)
{
}
