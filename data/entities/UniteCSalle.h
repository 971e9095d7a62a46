#pragma once

#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// A classroom with its number of seats (table salle).
class TCSalle {
public:
    TCSalle(const QString& nom, const QString& description, int nombreDePlace);
    TCSalle(int id, const QString& nom, const QString& description, int nombreDePlace);
    TCSalle(const TCSalle& salle) = default;
    TCSalle& operator=(const TCSalle& salle) = default;

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }
    const QString& GetDescription() const { return Description; }
    void SetDescription(const QString& description) { Description = description; }
    int GetNombreDePlace() const { return NombreDePlace; }
    void SetNombreDePlace(int nombreDePlace) { NombreDePlace = nombreDePlace; }

    // The room of one result row: id, nom, description, capacite followed by suffix.
    static std::unique_ptr<TCSalle> FromRow(const SqlResult& rows, int row,
                                            const QString& suffix = {});

    static void LoadComboboxSalle(QComboBox* combobox, const QString& annee, bool withAllOption);

private:
    int Id = 0;
    QString Nom;
    QString Description;
    int NombreDePlace = 0; // salle.capacite
};

Q_DECLARE_METATYPE(std::shared_ptr<TCSalle>)
