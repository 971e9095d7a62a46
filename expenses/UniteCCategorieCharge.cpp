/*
 * An expense category holds an id, a label and a spending ceiling. Objects are built from query
 * rows, with the ceiling converted from its stored form. The file can fill a combo with a year's
 * categories sorted by label, optionally after an "all" item, return every category of a year as
 * values, and sum the expense lines of one category.
 */
#include "expenses/UniteCCategorieCharge.h"
#include "data/CVFonctions.h"
#include "data/ui/EntityCombos.h"
#include "fees/accounts/MoneyCents.h"

TCCategorieCharge::TCCategorieCharge(int id, const QString& lib, double plafonddepense)
    : Id(id), Lib(lib), Plafonddepense(plafonddepense)
{
}

std::unique_ptr<TCCategorieCharge> TCCategorieCharge::FromRow(const SqlResult& rows, int row)
{
    // The ceiling is read as cents by CentsOf, then turned back into a money amount with
    // FromCents.
    return std::make_unique<TCCategorieCharge>(rows.value(row, "id").toInt(), rows.text(row, "lib"),
                                               FromCents(CentsOf(rows.value(row, "plafond_depense"))));
}

void TCCategorieCharge::LoadComboBox(QComboBox* comboBox, const QString& annee, bool withAllOption)
{
    Entity::CheckCombo(comboBox);
    Entity::CheckYear(annee);
    // Frees the earlier items, so reloading does not add a second copy of the list.
    FreeComboBoxObjects(comboBox);
    if (withAllOption) {
        const QString all = QStringLiteral("Toute les catégories");
        // The "all" item has id 0 and a ceiling of 0.
        Entity::AddItem(comboBox, all, std::make_shared<TCCategorieCharge>(0, all, 0.0));
    }
    Entity::AddItems<TCCategorieCharge>(
        comboBox,
        Entity::Query(QStringLiteral("SELECT `C`.`id`, `C`.`lib`, `C`.`plafond_depense` FROM %1 `C` "
                                     "ORDER BY `C`.`lib` ASC")
                          .arg(Entity::YearTable(annee, QStringLiteral("catcharge")))),
        &TCCategorieCharge::GetLib);
    // Selects the first item, which is the "all" item when it was added.
    Entity::SelectFirstItem(comboBox);
}

QList<TCCategorieCharge> TCCategorieCharge::FindAll(const QString& annee)
{
    // There is no ORDER BY, so the categories come in the order the database returns them.
    const SqlResult rows = Entity::Query(QStringLiteral("SELECT id, lib, plafond_depense FROM %1")
                                             .arg(Entity::YearTable(annee, QStringLiteral("catcharge"))));
    QList<TCCategorieCharge> categories;
    for (int row = 0; row < rows.size(); ++row)
        categories.append(*FromRow(rows, row));
    return categories;
}

double getDepensePerCategorie(int idCategorie)
{
    // The amount column is summed over the lines whose charge belongs to the category, and the
    // category id is bound to the placeholder.
    const SqlResult rows = Entity::Query(QStringLiteral("SELECT SUM(mtant) AS montant_total FROM lignedepense LD "
                                                        "INNER JOIN charge C ON LD.id_charge = C.id "
                                                        "AND C.id_categorie = ?"),
                                         {idCategorie});
    return FromCents(CentsOf(rows.value(QStringLiteral("montant_total"))));
}
