/*
 * Reads the departments of a school year from that year's departement table, whose name
 * Entity::YearTable builds from the year. The departments are used to find one by name or to fill
 * a combo box. fromRow turns each row's num and nom into a TCDepartement.
 */
#include "data/UniteCDepartement.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"

namespace {

const QString yearMessage = QStringLiteral("Vous devez passer l'annéée scolaire.");

QString selectFrom(const QString& annee)
{
    return QStringLiteral("SELECT D.num, D.nom FROM %1 D ")
        .arg(Entity::YearTable(annee, QStringLiteral("departement")));
}

std::unique_ptr<TCDepartement> fromRow(const SqlResult& rows, int row)
{
    return std::make_unique<TCDepartement>(rows.value(row, "num").toInt(), rows.text(row, "nom"));
}

} // namespace

TCDepartement::TCDepartement(int num, const QString& nom) : Num(num), Nom(nom) {}

TCDepartement::TCDepartement(const QString& nom) : Nom(nom) {}

std::unique_ptr<TCDepartement> TCDepartement::FindByNom(const QString& annee, const QString& nom)
{
    Entity::CheckText(annee, yearMessage);
    Entity::CheckText(nom, QStringLiteral("Vous devez passer le nom du département."));
    const SqlResult rows = Entity::Query(selectFrom(annee) + QStringLiteral("WHERE D.nom = ?"), {nom});
    // When several departments share the name, the last row of the result is taken. The query asks
    // for no order, so which row that is depends on the server.
    return rows.isEmpty() ? nullptr : fromRow(rows, rows.size() - 1);
}

void TCDepartement::LoadCombobox(QComboBox* comboBox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(comboBox, QStringLiteral("Impossible de charger un composant null."));
    Entity::CheckText(annee, yearMessage);
    // The box is emptied and its item objects released before refilling, so repeated loads do not
    // pile up entries.
    FreeCombobox(comboBox);
    if (withAllOption) {
        const QString all = QStringLiteral("Tout les départements");
        // The 'all' entry carries num -1 to set it apart from the departments read after it.
        Entity::AddItem(comboBox, all, std::make_shared<TCDepartement>(-1, all));
    }
    const SqlResult rows = Entity::Query(selectFrom(annee) + QStringLiteral("ORDER BY D.nom ASC"));
    for (int row = 0; row < rows.size(); ++row) {
        std::shared_ptr<TCDepartement> departement = fromRow(rows, row);
        Entity::AddItem(comboBox, departement->GetNom(), departement);
    }
    comboBox->setCurrentIndex(comboBox->count() > 0 ? 0 : -1);
}

void TCDepartement::FreeCombobox(QComboBox* comboBox)
{
    FreeComboBoxObjects(comboBox);
}
