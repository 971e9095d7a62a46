#pragma once

#include <QString>

class TCGroupeEleve;
struct EleveInscrit;

// Puts a student listed in no group into a student group
// (eleve.id_groupeeleve) and journals it under the login, in one transaction.
// One put into a group at another desk meanwhile is refused, as is any
// failure: rolled back, AppError raised.
void AjouterEleveAuGroupe(const QString& login, const EleveInscrit& eleve, const TCGroupeEleve& groupe);
