#pragma once

#include "data/entities/UniteCEleve.h"
#include "data/entities/UniteCExamen.h"
#include "data/entities/UniteCSerie.h"

#include <QMetaType>
#include <QString>

#include <memory>

// A student's candidacy to an official exam (one eleve_examen row): the exam,
// the series, the physical-education choice and the two optional tests. The
// candidacy forms read the rows with their own SQL; the candidacy shares the
// student, exam and series objects it is given and frees none of them.
class TCEleveExamen {
public:
    TCEleveExamen(int id, std::shared_ptr<TCEleve> eleve, std::shared_ptr<TCExamen> examen,
                  std::shared_ptr<TCSerie> serie, const QString& eps,
                  const QString& epreuveFacultative1, const QString& epreuveFacultative2);

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const std::shared_ptr<TCEleve>& GetEleve() const { return Eleve; }
    void SetEleve(std::shared_ptr<TCEleve> eleve) { Eleve = std::move(eleve); }
    const std::shared_ptr<TCExamen>& GetExamen() const { return Examen; }
    void SetExamen(std::shared_ptr<TCExamen> examen) { Examen = std::move(examen); }
    const std::shared_ptr<TCSerie>& GetSerie() const { return Serie; }
    void SetSerie(std::shared_ptr<TCSerie> serie) { Serie = std::move(serie); }
    const QString& GetEPS() const { return EPS; }
    void SetEPS(const QString& eps) { EPS = eps; }
    const QString& GetEpreuveFacultative1() const { return epreuve_facultative1; }
    void SetEpreuveFacultative1(const QString& epreuve) { epreuve_facultative1 = epreuve; }
    const QString& GetEpreuveFacultative2() const { return epreuve_facultative2; }
    void SetEpreuveFacultative2(const QString& epreuve) { epreuve_facultative2 = epreuve; }

private:
    int Id = 0;
    std::shared_ptr<TCEleve> Eleve;
    std::shared_ptr<TCExamen> Examen;
    std::shared_ptr<TCSerie> Serie;
    QString EPS;
    QString epreuve_facultative1;
    QString epreuve_facultative2;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCEleveExamen>)
