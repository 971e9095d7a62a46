/*
 * Reads teaching languages from the year's langue table, appending one condition to a SELECT of
 * id, code and libelle and building each language through FromRow. Code and label lookups compare
 * upper-cased text on both sides, so they ignore letter case. FindByCode and FindByLibelle use
 * UniqueOrNone; FindById uses FirstOrNone.
 */
#include "data/entities/UniteCLangue.h"
#include "data/EntitySupport.h"

namespace {

QString selectLanguages(const QString& annee)
{
    return QStringLiteral("SELECT L.id, L.code, L.libelle FROM %1 L ")
        .arg(Entity::YearTable(annee, QStringLiteral("langue")));
}

} // namespace

TCLangue::TCLangue(const QString& code, const QString& libelle) : Code(code), Libelle(libelle) {}

TCLangue::TCLangue(int id, const QString& code, const QString& libelle)
    : Id(id), Code(code), Libelle(libelle)
{
}

std::unique_ptr<TCLangue> TCLangue::FromRow(const SqlResult& rows, int row, const QString& suffix)
{
    return std::make_unique<TCLangue>(rows.value(row, "id" + suffix).toInt(),
                                      rows.text(row, "code" + suffix), rows.text(row, "libelle" + suffix));
}

std::unique_ptr<TCLangue> TCLangue::FindByCode(const QString& code, const QString& annee)
{
    Entity::CheckText(code, QStringLiteral("Vous devez passer le code en paramètre."));
    Entity::CheckYear(annee);
    // UPPER in SQL and Entity::UpperAscii on the argument put both sides in capitals, so a code
    // given as en finds the row stored as EN.
    return Entity::UniqueOrNone<TCLangue>(Entity::Query(
        selectLanguages(annee) + QStringLiteral("WHERE UPPER(L.code) = ?"), {Entity::UpperAscii(code)}));
}

std::unique_ptr<TCLangue> TCLangue::FindByLibelle(const QString& libelle, const QString& annee)
{
    Entity::CheckText(libelle, QStringLiteral("Vous devez indiquer le libellé."));
    Entity::CheckText(annee, QStringLiteral("Vous devez indiquer l'année scolaire."));
    return Entity::UniqueOrNone<TCLangue>(Entity::Query(
        selectLanguages(annee) + QStringLiteral("WHERE UPPER(L.libelle) = ?"), {Entity::UpperAscii(libelle)}));
}

std::unique_ptr<TCLangue> TCLangue::FindById(const QString& annee, int id)
{
    // The id is checked with CheckId before the year, so a bad id is reported first.
    Entity::CheckId(id, QStringLiteral("Vous devez passer l'identifiant en paramètre."));
    Entity::CheckYear(annee);
    return Entity::FirstOrNone<TCLangue>(
        Entity::Query(selectLanguages(annee) + QStringLiteral("WHERE L.id = ?"), {id}));
}

QList<std::shared_ptr<TCLangue>> TCLangue::ListLangues(const QString& annee)
{
    Entity::CheckYear(annee);
    // Ordered by label for display.
    return Entity::ObjectsOf<TCLangue>(
        Entity::Query(selectLanguages(annee) + QStringLiteral("ORDER BY L.libelle ASC")));
}
