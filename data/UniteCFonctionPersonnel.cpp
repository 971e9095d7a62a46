/*
 * Reads staff functions (id, code, name, description) from the fonction table, to fill a combo box
 * or to find one by id, code or name. Every read goes through sharedRead, which opens the data
 * module's ClientDataSetDonnees1 and hands back a reference to its result. Each caller therefore
 * reads its rows before any other read through that dataset. fromRow turns a row into a
 * TCFonctionPersonnel, and the finders accept only a single matching row.
 */
#include "data/UniteCFonctionPersonnel.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"

namespace {

const QString selectFunctions = QStringLiteral("SELECT F.id, F.code, F.nom, F.description FROM fonction F ");

std::unique_ptr<TCFonctionPersonnel> fromRow(const SqlResult& rows, int row)
{
    return std::make_unique<TCFonctionPersonnel>(rows.value(row, "id").toInt(), rows.text(row, "code"),
                                                 rows.text(row, "nom"), rows.text(row, "description"));
}

const SqlResult& sharedRead(const QString& sql, const QVariantList& values = {})
{
    return KVDataModule->ClientDataSetDonnees1.open(sql, values);
}

// The function of the only matching row; none for no row or several.
std::unique_ptr<TCFonctionPersonnel> findOne(const QString& condition, const QVariant& value)
{
    const SqlResult& rows = sharedRead(selectFunctions + condition, {value});
    // For example, two rows of code 'X' make FindByCode('X') return nullptr, the same as no row.
    return rows.size() == 1 ? fromRow(rows, 0) : nullptr;
}

} // namespace

TCFonctionPersonnel::TCFonctionPersonnel(int id, const QString& code, const QString& nom,
                                         const QString& description)
    : Id(id), Code(code), Nom(nom), Description(description)
{
}

TCFonctionPersonnel::TCFonctionPersonnel(int id, const QString& code, const QString& nom)
    : TCFonctionPersonnel(id, code, nom, QString())
{
}

// Constructors without an id use 0, and those without a description use an empty one. All of them
// delegate to the full constructor.
TCFonctionPersonnel::TCFonctionPersonnel(const QString& code, const QString& nom,
                                         const QString& description)
    : TCFonctionPersonnel(0, code, nom, description)
{
}

TCFonctionPersonnel::TCFonctionPersonnel(const QString& code, const QString& nom)
    : TCFonctionPersonnel(0, code, nom, QString())
{
}

void TCFonctionPersonnel::LoadComboboxFonctionPersonnel(QComboBox* combobox, bool withAllOption,
                                                        bool withEmptyOption)
{
    // Filling a missing box would crash; refuse it as every other loader does.
    Entity::CheckCombo(combobox, QStringLiteral("Impossible de charger un composant null."));
    FreeComboboxFonctionPersonnel(combobox);
    // The 'Tout' entry wins when both options are asked for; the empty entry is added only without
    // it. Both entries carry id -1.
    if (withAllOption) {
        const QString all = QStringLiteral("Tout");
        Entity::AddItem(combobox, all, std::make_shared<TCFonctionPersonnel>(-1, all, all));
    } else if (withEmptyOption) {
        Entity::AddItem(combobox, QString(), std::make_shared<TCFonctionPersonnel>(-1, QString(), QString()));
    }
    // Functions are sorted by name, then by code, so functions sharing a name keep a stable order.
    const SqlResult& rows = sharedRead(selectFunctions + QStringLiteral("ORDER BY F.nom ASC, F.code ASC"));
    for (int row = 0; row < rows.size(); ++row) {
        std::shared_ptr<TCFonctionPersonnel> fonction = fromRow(rows, row);
        Entity::AddItem(combobox, fonction->GetNom(), fonction);
    }
    // The selection stays as the clearing left it: none.
    combobox->setCurrentIndex(-1);
}

void TCFonctionPersonnel::FreeComboboxFonctionPersonnel(QComboBox* combobox)
{
    FreeComboBoxObjects(combobox);
}

std::unique_ptr<TCFonctionPersonnel> TCFonctionPersonnel::FindById(int id)
{
    return findOne(QStringLiteral("WHERE F.id = ?"), id);
}

std::unique_ptr<TCFonctionPersonnel> TCFonctionPersonnel::FindByCode(const QString& code)
{
    return findOne(QStringLiteral("WHERE F.code = ?"), code);
}

std::unique_ptr<TCFonctionPersonnel> TCFonctionPersonnel::FindByNom(const QString& nom)
{
    return findOne(QStringLiteral("WHERE F.nom = ?"), nom);
}
