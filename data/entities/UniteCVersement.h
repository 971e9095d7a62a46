#pragma once

#include <QString>

// The part of a receipt paid on one of the student's instalment rows (table
// versement, id_tranche_eleve = tranche_eleve.id).
class TCVersement {
public:
    TCVersement(const QString& numeroRecu, int idTrancheEleve, double montant);

    const QString& GetNumero_Recu() const { return Numero_Recu; }
    int GetId_Tranche_Eleve() const { return Id_Tranche_Eleve; }
    double GetMontant() const { return Montant; }

private:
    QString Numero_Recu;
    int Id_Tranche_Eleve = 0;
    double Montant = 0;
};
