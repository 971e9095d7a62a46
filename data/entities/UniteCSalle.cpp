#include "data/entities/UniteCSalle.h"
#include "data/CVFonctions.h"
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

std::unique_ptr<TCSalle> TCSalle::FromRow(const SqlResult& rows, int row, const QString& suffix)
{
    return std::make_unique<TCSalle>(
        rows.value(row, "id" + suffix).toInt(), rows.text(row, "nom" + suffix),
        rows.text(row, "description" + suffix), rows.value(row, "capacite" + suffix).toInt());
}

void TCSalle::LoadComboboxSalle(QComboBox* combobox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(combobox);
    Entity::CheckYear(annee);
    FreeComboBoxObjects(combobox);
    if (withAllOption) {
        const QString all = QStringLiteral("(Toute les Salles)");
        Entity::AddItem(combobox, all, std::make_shared<TCSalle>(0, all, all, 100));
    }
    const SqlResult rows = Entity::Query(
        QStringLiteral("SELECT S.id, S.nom, S.description, S.capacite FROM %1 S ORDER BY S.nom ASC")
            .arg(Entity::YearTable(annee, QStringLiteral("salle"))));
    Entity::AddItems<TCSalle>(combobox, rows, &TCSalle::GetNom);
    Entity::SelectFirstItem(combobox);
}
