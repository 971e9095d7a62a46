#pragma once

#include "data/entities/UniteCDepartement.h"
#include "data/entities/UniteCFonctionPersonnel.h"
#include "data/entities/UniteCGrade.h"
#include "data/entities/UniteCPersonne.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;

// A staff member (tables personne and personnel, kept by the staff module;
// this system only reads them). He holds his grade, department and function,
// each possibly none.
class TCEnseignant : public TCPersonne {
public:
    // Copies the person part and stores the grade given; no department or function.
    TCEnseignant(const TCPersonne& personne, const QString& statut, const QString& niveau,
                 const QString& specialite, const QString& cni, std::shared_ptr<TCGrade> grade,
                 const QString& civilite);
    TCEnseignant(const QString& matricule, const QString& nom, const QString& prenom,
                 const QString& nationalite, const QString& telephone, const QString& adresse,
                 const QString& statut, const QString& niveau, const QString& specialite,
                 const QString& cni, std::shared_ptr<TCGrade> grade,
                 std::shared_ptr<TCDepartement> departement, std::shared_ptr<TCFonctionPersonnel> fonction,
                 const QString& civilite);
    // The copy holds new copies of the grade, department and function.
    TCEnseignant(const TCEnseignant& enseignant);
    TCEnseignant& operator=(const TCEnseignant& enseignant) = delete;
    ~TCEnseignant() override;

    const QString& GetStatut() const { return Statut; }
    void SetStatut(const QString& statut) { Statut = statut; }
    const QString& GetNiveau() const { return Niveau; }
    void SetNiveau(const QString& niveau) { Niveau = niveau; }
    const QString& GetSpecialite() const { return Specialite; }
    void SetSpecialite(const QString& specialite) { Specialite = specialite; }
    const QString& GetCni() const { return Cni; }
    void SetCni(const QString& cni) { Cni = cni; }
    std::shared_ptr<TCGrade> GetGrade() const { return Grade; }
    void SetGrade(std::shared_ptr<TCGrade> grade) { Grade = std::move(grade); }
    const QString& GetCivilite() const { return Civilite; }
    void SetCivilite(const QString& civilite) { Civilite = civilite; }
    std::shared_ptr<TCDepartement> GetDepartement() const { return Departement; }
    std::shared_ptr<TCFonctionPersonnel> GetFonction() const { return Fonction; }

    // The staff members of the year chosen at login, by name, read on the
    // shared read pipeline (left open on them).
    static QList<std::shared_ptr<TCEnseignant>> ListEnseignants();
    // The combo-box loaders are defined in data/ui/EnseignantCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListEnseignants.
    // The box gets them added to what it holds (it is not emptied), after a
    // "Tous les enseignants" item on request; then the first item is selected.
    static void LoadComboBox(QComboBox* comboBox, bool withAllOption);
    // The staff member with his grade, function and department (when he has
    // one), in the year chosen at login; none unless exactly one row matches.
    static std::unique_ptr<TCEnseignant> findByMatricule(const QString& matricule);

private:
    QString Statut;
    QString Niveau;
    QString Specialite;
    QString Cni;
    std::shared_ptr<TCDepartement> Departement;
    std::shared_ptr<TCGrade> Grade;
    std::shared_ptr<TCFonctionPersonnel> Fonction;
    QString Civilite;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCEnseignant>)
