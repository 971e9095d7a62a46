#pragma once

#include "data/EntitySupport.h"
#include "platform/sql/SqlResult.h"

#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The filling of combo boxes whose items own their entity objects: the widget
// side of the entity classes, kept out of the rooms without windows.
namespace Entity {

// Raises AppError(message) when the box is missing; without a message,
// "Impossible de charger un composant null.".
void CheckCombo(const QComboBox* comboBox, const QString& message);
void CheckCombo(const QComboBox* comboBox);

// Combo-box items own their object through a shared pointer: clearing the box frees them.
template <typename T>
void AddItem(QComboBox* comboBox, const QString& text, std::shared_ptr<T> object)
{
    comboBox->addItem(text, QVariant::fromValue(std::move(object)));
}

// One item per object, shown by the text textOf gives (a getter such as
// &TCLangue::GetLibelle, or any callable on the object).
template <typename T, typename TextOf>
void AddItems(QComboBox* comboBox, const QList<std::shared_ptr<T>>& objects, TextOf textOf)
{
    for (const std::shared_ptr<T>& object : objects)
        AddItem(comboBox, std::invoke(textOf, *object), object);
}

// One item per row: the object T::FromRow reads.
template <typename T, typename TextOf>
void AddItems(QComboBox* comboBox, const SqlResult& rows, TextOf textOf)
{
    AddItems(comboBox, ObjectsOf<T>(rows), textOf);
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

// Selects the first item whose object `accepts` takes; none when no item does.
template <typename T, typename Predicate>
void SelectObject(QComboBox* comboBox, Predicate accepts)
{
    int found = -1;
    for (int index = 0; index < comboBox->count() && found < 0; ++index) {
        const std::shared_ptr<T> object = ItemObject<T>(comboBox, index);
        if (object && accepts(*object))
            found = index;
    }
    comboBox->setCurrentIndex(found);
}

// Selects the first item when the box has one (a loader's "first item selected" rule).
void SelectFirstItem(QComboBox* comboBox);

// The end the list loaders share: their "all" entry first when they have one
// (all not null), then one item per object, the first item selected.
template <typename T, typename TextOf>
void AddItemsAfterAll(QComboBox* comboBox, const QString& allText, std::shared_ptr<T> all,
                      const QList<std::shared_ptr<T>>& objects, TextOf textOf)
{
    if (all)
        AddItem(comboBox, allText, std::move(all));
    AddItems(comboBox, objects, textOf);
    SelectFirstItem(comboBox);
}

} // namespace Entity
