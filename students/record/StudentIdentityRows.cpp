/*
 * Adds a student form's identity widgets to its form layout, one captioned row each, always in the
 * same order from the name to the address.
 */
#include "students/record/StudentIdentityRows.h"

#include <QFormLayout>

namespace {

// std::visit calls the QFormLayout::addRow overload that matches what the variant holds, a widget
// or a layout.
void addRow(QFormLayout* rows, const QString& caption, const StudentIdentityRows::Field& field)
{
    std::visit([rows, &caption](auto* item) { rows->addRow(caption, item); }, field);
}

} // namespace

void StudentIdentityRows::addTo(QFormLayout* rows) const
{
    rows->addRow(QStringLiteral("Nom(s) :"), nom);
    rows->addRow(QStringLiteral("Prénom(s) :"), prenom);
    addRow(rows, QStringLiteral("Né(e) le :"), naissance);
    addRow(rows, QStringLiteral("Sexe :"), sexe);
    rows->addRow(QStringLiteral("Nationalité :"), nationalite);
    rows->addRow(QStringLiteral("Nom du père :"), pere);
    rows->addRow(QStringLiteral("Nom de la mère :"), mere);
    rows->addRow(QStringLiteral("Nom du tuteur :"), tuteur);
    rows->addRow(QStringLiteral("Téléphone :"), telephone);
    rows->addRow(QStringLiteral("Adresse :"), adresse);
}
