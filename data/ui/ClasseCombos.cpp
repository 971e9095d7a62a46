/*
 * Fills combo boxes with the classes of a year, filtered in several ways. Each public loader hands
 * fill a lambda calling its matching list query; fill checks the box, reads the list before
 * clearing the box, then gives AddItemsAfterAll an optional "Toute les classes" entry and the
 * classes. Items are labelled by libellé, except in the order-of-levels loader, which uses "[code]
 * - libellé".
 */
#include "data/CVFonctions.h"
#include "data/entities/UniteCClasse.h"
#include "data/ui/EntityCombos.h"

#include <functional>

namespace {

// The same text is both the item shown and the two strings of the placeholder class.
const QString allClasses = QStringLiteral("Toute les classes");

// Default label of an item: the class's libellé.
QString byLibelle(const TCClasse& classe)
{
    return classe.GetLibelle();
}

// Checks the box, reads the classes, then clears the box, adds "Toute les
// classes" when asked and one item per class, and selects the first item.
void fill(QComboBox* combobox, bool withAllOption, const std::function<TCClasse::List()>& read,
          const std::function<QString(const TCClasse&)>& textOf = byLibelle)
{
    Entity::CheckCombo(combobox);
    const TCClasse::List classes = read();
    FreeComboBoxObjects(combobox);
    // The placeholder is built only when asked; otherwise nullptr tells AddItemsAfterAll to add no
    // such entry.
    const auto all = withAllOption ? std::make_shared<TCClasse>(0, nullptr, allClasses, allClasses, -1.0,
                                                                nullptr, nullptr, -1, nullptr, nullptr)
                                   : nullptr;
    Entity::AddItemsAfterAll(combobox, allClasses, all, classes, textOf);
}

} // namespace

void TCClasse::LoadComboboxClasse(QComboBox* combobox, const QString& annee,
                                  const QString& codeNiveau, bool withAllOption)
{
    // The lambda captures by reference, which holds because fill calls it before returning.
    fill(combobox, withAllOption, [&] { return ListClasses(annee, codeNiveau); });
}

void TCClasse::LoadComboboxClasse(QComboBox* combobox, const QString& annee,
                                  const QString& codeNiveau, int idSection, bool withAllOption)
{
    fill(combobox, withAllOption, [&] { return ListClasses(annee, codeNiveau, idSection); });
}

void TCClasse::LoadComboboxClasseByEnseignant(QComboBox* combobox, const QString& annee,
                                              const QString& codeNiveau,
                                              const QString& matEnseignant, bool withAllOption)
{
    fill(combobox, withAllOption,
         [&] { return ListClassesByEnseignant(annee, codeNiveau, matEnseignant); });
}

void TCClasse::LoadComboboxClasseByProfTitutalire(QComboBox* combobox, const QString& annee,
                                                  const QString& codeNiveau,
                                                  const QString& matProfTitulaire,
                                                  bool withAllOption)
{
    fill(combobox, withAllOption,
         [&] { return ListClassesByProfTitulaire(annee, codeNiveau, matProfTitulaire); });
}

void TCClasse::LoadComboboxClasseByIdSalle(QComboBox* combobox, const QString& annee,
                                           const QString& codeNiveau, int idSalle,
                                           bool withAllOption)
{
    fill(combobox, withAllOption, [&] { return ListClassesByIdSalle(annee, codeNiveau, idSalle); });
}

void TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(QComboBox* combobox,
                                                             const QString& annee,
                                                             const QString& ordreDesNiveau,
                                                             int idSection, bool withAllOption)
{
    fill(
        combobox, withAllOption,
        [&] { return ListClassesByListeOrdreNiveauIdSection(annee, ordreDesNiveau, idSection); },
        [](const TCClasse& classe) {
            // A class with code "6A" and libellé "Sixième A" shows as "[6A] - Sixième A".
            return QStringLiteral("[%1] - %2").arg(classe.GetCode(), classe.GetLibelle());
        });
}

void TCClasse::FreeComboboxClasse(QComboBox* combobox)
{
    // Only clears the box, through the shared helper.
    FreeComboBoxObjects(combobox);
}
