/*
 * Reads staff functions from the fonction table on the data module's shared data set. Each finder
 * appends one condition to a single SELECT of id, code, nom and description, binds its value as
 * the only parameter and builds objects through FromRow. No year is passed: the table name is used
 * bare.
 */
#include "data/entities/UniteCFonctionPersonnel.h"
#include "data/EntitySupport.h"

namespace {

// Ends with a space so findOne and the list can append their clause directly.
const QString selectFunctions = QStringLiteral("SELECT F.id, F.code, F.nom, F.description FROM fonction F ");

const SqlResult& sharedRead(const QString& sql, const QVariantList& values = {})
{
    return KVDataModule->ClientDataSetDonnees1.open(sql, values);
}

// The function of the only matching row; none for no row or several.
std::unique_ptr<TCFonctionPersonnel> findOne(const QString& condition, const QVariant& value)
{
    return Entity::OnlyOrNone<TCFonctionPersonnel>(sharedRead(selectFunctions + condition, {value}));
}

} // namespace

TCFonctionPersonnel::TCFonctionPersonnel(int id, const QString& code, const QString& nom,
                                         const QString& description)
    : Id(id), Code(code), Nom(nom), Description(description)
{
}

// Without an id a function gets id 0; without a description it gets an empty string.
TCFonctionPersonnel::TCFonctionPersonnel(int id, const QString& code, const QString& nom)
    : TCFonctionPersonnel(id, code, nom, QString())
{
}

TCFonctionPersonnel::TCFonctionPersonnel(const QString& code, const QString& nom,
                                         const QString& description)
    : TCFonctionPersonnel(0, code, nom, description)
{
}

TCFonctionPersonnel::TCFonctionPersonnel(const QString& code, const QString& nom)
    : TCFonctionPersonnel(0, code, nom, QString())
{
}

std::unique_ptr<TCFonctionPersonnel> TCFonctionPersonnel::FromRow(const SqlResult& rows, int row)
{
    return std::make_unique<TCFonctionPersonnel>(rows.value(row, "id").toInt(), rows.text(row, "code"),
                                                 rows.text(row, "nom"), rows.text(row, "description"));
}

std::unique_ptr<TCFonctionPersonnel> TCFonctionPersonnel::FindById(int id)
{
    // The id is bound as the single ? parameter, as code and nom are in the two finders below.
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

QList<std::shared_ptr<TCFonctionPersonnel>> TCFonctionPersonnel::ListFonctionsPersonnel()
{
    // Ordered by name, then by code when two functions share a name.
    return Entity::ObjectsOf<TCFonctionPersonnel>(
        sharedRead(selectFunctions + QStringLiteral("ORDER BY F.nom ASC, F.code ASC")));
}
