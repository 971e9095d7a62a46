#pragma once

#include <QString>

// One fee line of a receipt (table recu_frais), built by the payment routines
// before they write it: what had been paid on the fee before the receipt, what
// the receipt pays, what remains after it and the student's reduction on it.
class TCRecu_Frais {
public:
    // The reduction comes before the three amounts, as the payment routines pass them.
    TCRecu_Frais(const QString& numeroRecu, int idFraisNiveau, double reduction,
                 double montantDejaVerse, double montantDuVersement, double solde);

    const QString& GetNumero_Recu() const { return Numero_Recu; }
    int GetId_Frais_Niveau() const { return Id_Frais_Niveau; }
    double GetReduction() const { return Reduction; }
    double GetMontant_Deja_Verse() const { return Montant_Deja_Verse; }
    double GetMontant_Du_Versement() const { return Montant_Du_Versement; }
    double GetSolde() const { return Solde; }

private:
    QString Numero_Recu;
    int Id_Frais_Niveau = 0; // the frais_niveau link of the fee
    double Montant_Deja_Verse = 0;
    double Montant_Du_Versement = 0;
    double Solde = 0;
    double Reduction = 0;
};
