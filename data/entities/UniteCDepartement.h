#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// A teaching department (table departement, kept by the staff module).
class TCDepartement {
public:
    TCDepartement(int num, const QString& nom);
    explicit TCDepartement(const QString& nom);
    TCDepartement(const TCDepartement& departement) = default;

    int GetNum() const { return Num; }
    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }

    // The department of one result row, read from the columns num and nom.
    static std::unique_ptr<TCDepartement> FromRow(const SqlResult& rows, int row);

    // Names are unique; should two rows match, the last one read is returned.
    static std::unique_ptr<TCDepartement> FindByNom(const QString& annee, const QString& nom);
    // Departments by name.
    static QList<std::shared_ptr<TCDepartement>> ListDepartements(const QString& annee);
    // The combo-box loaders are defined in data/ui/DepartementCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListDepartements.
    // The box lists them with "Tout les départements" (Num -1) first on
    // request; the first item is selected.
    static void LoadCombobox(QComboBox* comboBox, const QString& annee, bool withAllOption);
    static void FreeCombobox(QComboBox* comboBox);

private:
    int Num = 0;
    QString Nom;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCDepartement>)
