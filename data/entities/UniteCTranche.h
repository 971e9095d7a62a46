#pragma once

#include <QDate>

// A standard instalment of a fee (table tranche): Ordre 1 is the first one to
// pay. The payment list builds these for its instalment filter.
class TCTranche {
public:
    TCTranche(int id, int ordre, double montant, const QDate& dateLimitePayement, int idFrais);
    TCTranche(int ordre, double montant, const QDate& dateLimitePayement, int idFrais);

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    int GetOrdre() const { return Ordre; }
    void SetOrdre(int ordre) { Ordre = ordre; }
    double GetMontant() const { return Montant; }
    void SetMontant(double montant) { Montant = montant; }
    const QDate& GetDateLimitePayement() const { return DateLimitePayement; }
    void SetDateLimitePayement(const QDate& date) { DateLimitePayement = date; }
    int GetIdFrais() const { return IdFrais; }
    void SetIdFrais(int idFrais) { IdFrais = idFrais; }

private:
    int Id = 0;
    int Ordre = 0;
    double Montant = 0;
    QDate DateLimitePayement;
    int IdFrais = 0;
};
