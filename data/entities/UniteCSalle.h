#pragma once

#include <QList>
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

    // Every room of the year, by name.
    static QList<std::shared_ptr<TCSalle>> ListSalles(const QString& annee);
    // The combo-box loaders are defined in data/ui/SalleCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListSalles.
    static void LoadComboboxSalle(QComboBox* combobox, const QString& annee, bool withAllOption);

private:
    int Id = 0;
    QString Nom;
    QString Description;
    int NombreDePlace = 0; // salle.capacite
};

Q_DECLARE_METATYPE(std::shared_ptr<TCSalle>)
