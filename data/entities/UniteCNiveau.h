#pragma once

#include "data/entities/UniteCExamen.h"
#include "data/entities/UniteCSection.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// A level of study (table niveau), ordered within its section and possibly
// ended by an official exam.
class TCNiveau {
public:
    TCNiveau(const QString& code, const QString& nom, int ordre);
    TCNiveau(const QString& code, const QString& nom, int ordre,
             std::shared_ptr<TCSection> section);
    // A copy holds its own copy of the section, and no exam.
    TCNiveau(const TCNiveau& niveau);
    TCNiveau& operator=(const TCNiveau& niveau);

    int GetOrdre() const { return Ordre; }
    void SetOrdre(int ordre) { Ordre = ordre; }
    const QString& GetCode() const { return Code; }
    void SetCode(const QString& code) { Code = code; }
    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }
    const std::shared_ptr<TCSection>& GetSection() const { return Section; }
    void SetSection(std::shared_ptr<TCSection> section) { Section = std::move(section); }
    const std::shared_ptr<TCExamen>& GetExamen() const { return Examen; }
    void SetExamen(std::shared_ptr<TCExamen> examen) { Examen = std::move(examen); }

    // The level of one result row (code, nom, ordre) with its section
    // (id_section, code_section, libelle_section) and that section's language.
    static std::unique_ptr<TCNiveau> FromRow(const SqlResult& rows, int row);

    // These read the year the connection is attached to; Annee is only checked.
    static std::unique_ptr<TCNiveau> FindByCode(const QString& code, const QString& annee);
    static std::unique_ptr<TCNiveau> FindNiveauSuperieur(const TCNiveau* niveauCourant,
                                                         const QString& annee);
    static std::unique_ptr<TCNiveau> FindByChamp(const QString& nomChamp,
                                                 const QString& valeurChamp, const QString& annee);
    static int CountByChamp(const QString& nomChamp, const QString& valeurChamp,
                            const QString& annee);
    // The levels of a section (of every section for idSection -1) by rank,
    // each with its exam looked up in the year given.
    static QList<std::shared_ptr<TCNiveau>> ListNiveaux(const QString& annee, int idSection);
    // The levels of a section by rank, without their exam.
    static QList<std::shared_ptr<TCNiveau>> ListNiveauxBySection(const QString& annee, int idSection);
    // The combo-box loaders are defined in data/ui/NiveauCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same lists through the two above.
    static void LoadComboboxNiveau(QComboBox* combobox, const QString& annee, int idSection,
                                   bool withAllOption);
    static void LoadComboNiveauBySection(QComboBox* combobox, const QString& annee, int idSection);

    // Reads the year given: whether the exam ending the level is required to move up.
    static bool ExamenRequisPourPrommotion(const QString& code, const QString& annee);
    static void FreeComboboxNiveau(QComboBox* combobox);

private:
    int Ordre = 0;
    QString Code;
    QString Nom;
    std::shared_ptr<TCSection> Section;
    std::shared_ptr<TCExamen> Examen;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCNiveau>)
