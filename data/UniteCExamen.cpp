/*
 * Reads the exams of a school year from that year's examens table, named through
 * Entity::YearTable, to find one by name or id or to fill a combo box. The finders and the loader
 * all share selectFrom, and FromRow builds each TCExamen from num and nom.
 */
#include "data/UniteCExamen.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"

namespace {

const QString yearMessage = QStringLiteral("Vous devez passer l'annéée scolaire.");

QString selectFrom(const QString& annee)
{
    return QStringLiteral("SELECT E.num, E.nom FROM %1 E ")
        .arg(Entity::YearTable(annee, QStringLiteral("examens")));
}

} // namespace

TCExamen::TCExamen(int id, const QString& nom) : Id(id), Nom(nom) {}

std::unique_ptr<TCExamen> TCExamen::FromRow(const SqlResult& rows, int row)
{
    return std::make_unique<TCExamen>(rows.value(row, "num").toInt(), rows.text(row, "nom"));
}

std::unique_ptr<TCExamen> TCExamen::FindByNom(const QString& nom, const QString& annee)
{
    Entity::CheckText(nom, QStringLiteral("Vous devez passer le nom de la série en paramètre."));
    Entity::CheckText(annee, yearMessage);
    return Entity::FirstOrNone<TCExamen>(
        Entity::Query(selectFrom(annee) + QStringLiteral("WHERE E.nom = ?"), {nom}));
}

std::unique_ptr<TCExamen> TCExamen::FindByID(int id, const QString& annee)
{
    Entity::CheckText(annee, yearMessage);
    // The id is bound as a parameter and compared with the num column.
    const SqlResult rows
        = Entity::Query(selectFrom(annee) + QStringLiteral("WHERE E.num = ?"), {id});
    // Only an unambiguous match gives an exam; several rows give none, like no row.
    return rows.size() == 1 ? FromRow(rows, 0) : nullptr;
}

void TCExamen::LoadComboboxExamen(QComboBox* combobox, const QString& annee)
{
    Entity::CheckCombo(combobox, QStringLiteral("Impossible de charger un composant null."));
    Entity::CheckText(annee, yearMessage);
    // The box is cleared and its item objects released first, so a reload replaces the list
    // instead of adding to it.
    FreeComboBoxObjects(combobox);
    // Exams are listed by number, unlike the other loaders here, which list by name.
    const SqlResult rows = Entity::Query(selectFrom(annee) + QStringLiteral("ORDER BY E.num ASC"));
    for (int row = 0; row < rows.size(); ++row) {
        std::shared_ptr<TCExamen> examen = FromRow(rows, row);
        Entity::AddItem(combobox, examen->GetNom(), examen);
    }
    // The caller chooses: the box is left with nothing selected, as the clearing left it.
    combobox->setCurrentIndex(-1);
}
