/*
 * Reads a year's sections, each joined to its language in the same year. Every finder checks its
 * arguments, appends one clause to the common select and builds its result through FromRow.
 * FindById keeps the first match, while the code, label and language finders go through
 * UniqueOrNone. Copying a section also copies its language object.
 */
#include "data/entities/UniteCSection.h"
#include "data/EntitySupport.h"

namespace {

// Shared by every finder that checks the year with CheckText.
const QString yearMessage = QStringLiteral("Vous devez indiquer l'année scolaire.");

// Sections come with their language: one whose language row is missing is never returned.
QString selectSections(const QString& annee)
{
    // The trailing space lets a WHERE or ORDER clause be appended directly. The aliases id_langue,
    // code_langue and libelle_langue are what FromRow reads with the "_langue" suffix.
    return QStringLiteral(
               "SELECT S.id, S.code, S.libelle, L.id AS id_langue, L.code AS code_langue, "
               "L.libelle AS libelle_langue FROM %1 S INNER JOIN %2 L ON L.id = S.id_langue ")
        .arg(Entity::YearTable(annee, QStringLiteral("section")),
             Entity::YearTable(annee, QStringLiteral("langue")));
}

} // namespace

TCSection::TCSection(int id, const QString& code, const QString& libelle,
                     std::shared_ptr<TCLangue> langue)
    : Id(id),
      Code(code),
      Libelle(libelle),
      Langue(std::move(langue))
{
}

TCSection::TCSection(const QString& code, const QString& libelle, std::shared_ptr<TCLangue> langue)
    : TCSection(0, code, libelle, std::move(langue))
{
}

TCSection::TCSection(const TCSection& section)
    : TCSection(section.Id, section.Code, section.Libelle, Entity::CopyOf(section.Langue))
{
}

TCSection& TCSection::operator=(const TCSection& section)
{
    // Self-assignment leaves the section as it is.
    if (this != &section) {
        Id = section.Id;
        Code = section.Code;
        Libelle = section.Libelle;
        Langue = Entity::CopyOf(section.Langue);
    }
    return *this;
}

std::unique_ptr<TCSection> TCSection::FromRow(const SqlResult& rows, int row, const QString& suffix)
{
    // The language columns are always read with "_langue", whatever suffix the section columns
    // use.
    return std::make_unique<TCSection>(rows.value(row, "id" + suffix).toInt(),
                                       rows.text(row, "code" + suffix),
                                       rows.text(row, "libelle" + suffix),
                                       TCLangue::FromRow(rows, row, QStringLiteral("_langue")));
}

std::unique_ptr<TCSection> TCSection::FindById(int id, const QString& annee)
{
    Entity::CheckId(id, QStringLiteral("Vous devez indiquer l'identifiant de la section."));
    Entity::CheckText(annee, yearMessage);
    // FirstOrNone: if several rows share the id, the first one returned is kept.
    return Entity::FirstOrNone<TCSection>(
        Entity::Query(selectSections(annee) + QStringLiteral("WHERE S.id = ?"), {id}));
}

std::unique_ptr<TCSection> TCSection::FindByCode(const QString& code, const QString& annee)
{
    Entity::CheckText(code, QStringLiteral("Vous devez indiquer le code de la section."));
    Entity::CheckText(annee, yearMessage);
    // Both sides are upper-cased, so the code "fr" finds the section coded "FR".
    return Entity::UniqueOrNone<TCSection>(Entity::Query(
        selectSections(annee) + QStringLiteral("WHERE UPPER(S.code) = ?"), {Entity::UpperAscii(code)}));
}

std::unique_ptr<TCSection> TCSection::FindByLibelle(const QString& libelle, const QString& annee)
{
    Entity::CheckText(libelle, QStringLiteral("Vous devez indiquer le libellé."));
    Entity::CheckText(annee, yearMessage);
    // Same case-insensitive match as FindByCode, applied to the label.
    return Entity::UniqueOrNone<TCSection>(
        Entity::Query(selectSections(annee) + QStringLiteral("WHERE UPPER(S.libelle) = ?"),
                      {Entity::UpperAscii(libelle)}));
}

std::unique_ptr<TCSection> TCSection::FindByLangue(int idLangue, const QString& annee)
{
    Entity::CheckId(idLangue, QStringLiteral("Vous devez indiquer la langue."));
    Entity::CheckText(annee, yearMessage);
    // Matches on the joined language's id, so a section whose language row is missing is never
    // found.
    return Entity::UniqueOrNone<TCSection>(
        Entity::Query(selectSections(annee) + QStringLiteral("WHERE L.id = ?"), {idLangue}));
}

QList<std::shared_ptr<TCSection>> TCSection::ListSections(const QString& annee)
{
    Entity::CheckText(annee, yearMessage);
    // Sorted by code; an empty list when the year has no sections.
    return Entity::ObjectsOf<TCSection>(
        Entity::Query(selectSections(annee) + QStringLiteral("ORDER BY S.code ASC")));
}
