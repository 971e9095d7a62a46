#pragma once

#include "data/KVDataModuleU.h"
#include "platform/sql/SqlResult.h"

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// What every entity class shares: argument checks, year-qualified table names,
// the result rules of lookups and the filling of combo boxes whose items own
// their objects.
namespace Entity {

// Empty once the characters of codes 0 to 32 are removed at both ends.
bool IsBlank(const QString& text);

// Each raises AppError(message) when its argument fails.
void CheckText(const QString& value, const QString& message);
void CheckId(long long id, const QString& message);
void CheckCombo(const QComboBox* comboBox, const QString& message);

// The checks most entity methods share, with their common messages: a blank
// year raises "Vous devez passer l'annéée scolaire.", a missing box
// "Impossible de charger un composant null.".
void CheckYear(const QString& annee);
void CheckCombo(const QComboBox* comboBox);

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

// Combo-box items own their object through a shared pointer: clearing the box frees them.
template <typename T>
void AddItem(QComboBox* comboBox, const QString& text, std::shared_ptr<T> object)
{
    comboBox->addItem(text, QVariant::fromValue(std::move(object)));
}

// One item per row: the object T::FromRow reads, shown by the text textOf gives
// (a getter such as &TCLangue::GetLibelle, or any callable on the object).
template <typename T, typename TextOf>
void AddItems(QComboBox* comboBox, const SqlResult& rows, TextOf textOf)
{
    for (int row = 0; row < rows.size(); ++row) {
        std::shared_ptr<T> object = T::FromRow(rows, row);
        AddItem(comboBox, std::invoke(textOf, *object), object);
    }
}

template <typename T>
std::shared_ptr<T> ItemObject(const QComboBox* comboBox, int index)
{
    if (!comboBox || index < 0 || index >= comboBox->count())
        return nullptr;
    return comboBox->itemData(index).value<std::shared_ptr<T>>();
}

template <typename T>
std::shared_ptr<T> CurrentObject(const QComboBox* comboBox)
{
    return comboBox ? ItemObject<T>(comboBox, comboBox->currentIndex()) : nullptr;
}

// Selects the first item when the box has one (a loader's "first item selected" rule).
void SelectFirstItem(QComboBox* comboBox);

// A copy constructor's "new copy of each held entity": a fresh object, or none for none.
template <typename T>
std::shared_ptr<T> CopyOf(const std::shared_ptr<T>& object)
{
    return object ? std::make_shared<T>(*object) : nullptr;
}

} // namespace Entity
