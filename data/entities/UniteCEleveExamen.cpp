/*
 * Holds one exam candidacy: the constructor moves the shared pointers it is given into the
 * members, and the getters hand back references to those same shared objects.
 */
#include "data/entities/UniteCEleveExamen.h"

TCEleveExamen::TCEleveExamen(int id, std::shared_ptr<TCEleve> eleve,
                             std::shared_ptr<TCExamen> examen, std::shared_ptr<TCSerie> serie,
                             const QString& eps, const QString& epreuveFacultative1,
                             const QString& epreuveFacultative2)
    : Id(id),
      Eleve(std::move(eleve)),
      Examen(std::move(examen)),
      Serie(std::move(serie)),
      EPS(eps),
      epreuve_facultative1(epreuveFacultative1),
      epreuve_facultative2(epreuveFacultative2)
{
}
