#pragma once

#include <variant>

class QFormLayout;
class QLayout;
class QWidget;

// The rows from the name to the address, captioned alike on every student
// form. Birth and sex are a laid-out row on the forms that edit them and a
// single field on the one that only shows them.
struct StudentIdentityRows {
    using Field = std::variant<QWidget*, QLayout*>;

    QWidget* nom;
    QWidget* prenom;
    Field naissance;
    Field sexe;
    QWidget* nationalite;
    QWidget* pere;
    QWidget* mere;
    QWidget* tuteur;
    QWidget* telephone;
    QWidget* adresse;

    void addTo(QFormLayout* rows) const;
};
