/*
 * Builds classrooms from query rows and lists a year's rooms, read from that year's own salle
 * table.
 */
#include "data/entities/UniteCSalle.h"
#include "data/EntitySupport.h"

TCSalle::TCSalle(const QString& nom, const QString& description, int nombreDePlace)
    : TCSalle(0, nom, description, nombreDePlace)
{
}

TCSalle::TCSalle(int id, const QString& nom, const QString& description, int nombreDePlace)
    : Id(id),
      Nom(nom),
      Description(description),
      NombreDePlace(nombreDePlace)
{
}

// The suffix lets a row carry a room beside other entities: with "_salle", it reads id_salle,
// nom_salle, description_salle and capacite_salle.
std::unique_ptr<TCSalle> TCSalle::FromRow(const SqlResult& rows, int row, const QString& suffix)
{
    return std::make_unique<TCSalle>(
        rows.value(row, "id" + suffix).toInt(), rows.text(row, "nom" + suffix),
        rows.text(row, "description" + suffix), rows.value(row, "capacite" + suffix).toInt());
}

QList<std::shared_ptr<TCSalle>> TCSalle::ListSalles(const QString& annee)
{
    // The year is checked before it is used to name the table.
    Entity::CheckYear(annee);
    return Entity::ObjectsOf<TCSalle>(Entity::Query(
        QStringLiteral("SELECT S.id, S.nom, S.description, S.capacite FROM %1 S ORDER BY S.nom ASC")
            .arg(Entity::YearTable(annee, QStringLiteral("salle")))));
}
