#pragma once

#include <QString>

// The identity every person of the school carries, student or staff member
// (table personne, keyed by the matricule).
class TCPersonne {
public:
    TCPersonne(const QString& matricule, const QString& nom, const QString& prenom,
               const QString& nationalite, const QString& telephone, const QString& adresse);
    TCPersonne(const TCPersonne& personne) = default;
    TCPersonne& operator=(const TCPersonne& personne) = default;
    // Students and staff members are destroyed through this class as well.
    virtual ~TCPersonne() = default;

    const QString& GetMatricule() const { return Matricule; }
    // The setter's name is spelled so throughout the system.
    void SetMatrivule(const QString& matrcule) { Matricule = matrcule; }
    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }
    const QString& GetPrenom() const { return Prenom; }
    void SetPrenom(const QString& prenom) { Prenom = prenom; }
    const QString& GetNationalite() const { return Nationalite; }
    void SetNationalite(const QString& nationalite) { Nationalite = nationalite; }
    const QString& GetTelephone() const { return Telephone; }
    void SetTelephone(const QString& telephone) { Telephone = telephone; }
    const QString& GetAdresse() const { return Adresse; }
    void SetAdresse(const QString& adresse) { Adresse = adresse; }

private:
    QString Matricule;
    QString Nom;
    QString Prenom;
    QString Nationalite;
    QString Telephone;
    QString Adresse;
};
