#pragma once

#include <QString>

class TCGroupeEleve;
struct EleveInscrit;

// Puts a student into a student group (eleve.id_groupeeleve) and journals it
// under the login, in one transaction. A failure rolls back and raises AppError.
void AjouterEleveAuGroupe(const QString& login, const EleveInscrit& eleve, const TCGroupeEleve& groupe);
