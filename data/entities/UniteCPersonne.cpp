/*
 * Builds a person's identity from six texts, storing each as given, with nothing checked.
 */
#include "data/entities/UniteCPersonne.h"

TCPersonne::TCPersonne(const QString& matricule, const QString& nom, const QString& prenom,
                       const QString& nationalite, const QString& telephone, const QString& adresse)
    : Matricule(matricule), Nom(nom), Prenom(prenom), Nationalite(nationalite), Telephone(telephone),
      Adresse(adresse)
{
}
