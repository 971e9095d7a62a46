/*
 * Fills combo boxes with a year's series through one helper: each overload supplies only its query
 * (all, by level, by exam, or by name), and the helper checks the box, reads, empties it, adds
 * entries and clears the selection.
 */
#include "data/CVFonctions.h"
#include "data/entities/UniteCSerie.h"
#include "data/ui/EntityCombos.h"

#include <functional>

namespace {

// Checks the box, reads the series, then fills the box with them after
// "(Aucune)" when asked. Every series loader leaves nothing selected.
void fill(QComboBox* combobox, const std::function<TCSerie::List()>& read, bool withNoOption = false)
{
    Entity::CheckCombo(combobox);
    const TCSerie::List series = read();
    // The box is emptied only after the read has succeeded, so a failing query keeps the old
    // entries.
    FreeComboBoxObjects(combobox);
    if (withNoOption)
        Entity::AddItem(combobox, QStringLiteral("(Aucune)"),
                        std::make_shared<TCSerie>(-1, QStringLiteral("(Aucune)")));
    Entity::AddItems(combobox, series, &TCSerie::GetNom);
    combobox->setCurrentIndex(-1);
}

} // namespace

void TCSerie::LoadComboboxSerie(QComboBox* combobox, const QString& annee)
{
    // The lambda captures annee by reference, which holds because fill calls it before returning.
    fill(combobox, [&] { return ListSeries(annee); });
}

void TCSerie::LoadComboboxSerie(QComboBox* combobox, const QString& annee,
                                const QString& codeNiveau)
{
    fill(combobox, [&] { return ListSeriesByNiveau(annee, codeNiveau); });
}

void TCSerie::LoadComboboxSerie(QComboBox* combobox, const QString& annee, int idExamen)
{
    fill(combobox, [&] { return ListSeriesByExamen(annee, idExamen); });
}

// Only this overload offers "(Aucune)"; a true bool argument selects it, while an integer literal
// selects the idExamen overload instead.
void TCSerie::LoadComboboxSerie(QComboBox* combobox, const QString& annee, bool withNoOption)
{
    fill(combobox, [&] { return ListSeriesByNom(annee); }, withNoOption);
}

void TCSerie::FreeComboboxSerie(QComboBox* combobox)
{
    FreeComboBoxObjects(combobox);
}
