#pragma once

#include "data/KVDataModuleU.h"
#include "platform/sql/SqlResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// What every entity class shares: argument checks, year-qualified table names
// and the result rules of lookups. The filling of combo boxes is in
// data/ui/EntityCombos.h, beside the widgets.
namespace Entity {

// Empty once the characters of codes 0 to 32 are removed at both ends.
bool IsBlank(const QString& text);

// Each raises AppError(message) when its argument fails.
void CheckText(const QString& value, const QString& message);
void CheckId(long long id, const QString& message);

// The check most entity methods share: a blank year raises "Vous devez passer
// l'annéée scolaire.".
void CheckYear(const QString& annee);

// `bd_2011_2012`.`table` for the year code given; raises on a malformed code.
QString YearTable(const QString& annee, const QString& table);

// Upper-cases the letters a to z only, as the case-insensitive lookups compare.
QString UpperAscii(const QString& text);

// A column name given to a generic finder must be one of the table's own.
QString CheckedColumn(const QString& column, const QStringList& allowed);

// A text to bind as a value: an empty text, never NULL, so that filters on
// the column see it.
QString TextValue(const QString& text);

// Runs a statement on the year connection.
SqlResult Query(const QString& sql, const QVariantList& values = {});
SqlResult Query(const QString& sql, const QVariantMap& values);

// "Unique" rule: more than one row raises "Impossible de renvoyer un résultat unique.".
void CheckUnique(const SqlResult& result);

// The result rules of lookups, for entities built by T::FromRow(rows, row).
// "Key" and "first-row": the object of the first row, or none.
template <typename T>
std::unique_ptr<T> FirstOrNone(const SqlResult& rows)
{
    return rows.isEmpty() ? nullptr : T::FromRow(rows, 0);
}

// "Unique": none for no row, the object for one, the error above for more.
template <typename T>
std::unique_ptr<T> UniqueOrNone(const SqlResult& rows)
{
    CheckUnique(rows);
    return FirstOrNone<T>(rows);
}

// "Only": the object of the only row; none for no row or several.
template <typename T>
std::unique_ptr<T> OnlyOrNone(const SqlResult& rows)
{
    return rows.size() == 1 ? T::FromRow(rows, 0) : nullptr;
}

// "List": one object per row, in the rows' order (what a loader lists).
template <typename T>
QList<std::shared_ptr<T>> ObjectsOf(const SqlResult& rows)
{
    QList<std::shared_ptr<T>> objects;
    objects.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row)
        objects.append(T::FromRow(rows, row));
    return objects;
}

// A copy constructor's "new copy of each held entity": a fresh object, or none for none.
template <typename T>
std::shared_ptr<T> CopyOf(const std::shared_ptr<T>& object)
{
    return object ? std::make_shared<T>(*object) : nullptr;
}

} // namespace Entity
