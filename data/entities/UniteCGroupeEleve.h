#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// A named group of students who pay together (table groupeeleve; students
// point to it through eleve.id_groupeeleve).
class TCGroupeEleve {
public:
    explicit TCGroupeEleve(const QString& nom);
    TCGroupeEleve(int id, const QString& nom);

    int GetID() const { return ID; }
    void SetID(int id) { ID = id; }
    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }

    // The group of one result row, read from the columns id_groupeeleve and nom_groupeeleve.
    static std::unique_ptr<TCGroupeEleve> FromRow(const SqlResult& rows, int row);

    // The group of that id in the year chosen at login, or none.
    static std::unique_ptr<TCGroupeEleve> FindByID(int id, const QString& annee);
    // Every group of the year chosen at login, by name.
    static QList<std::shared_ptr<TCGroupeEleve>> ListGroupesEleve(const QString& annee);
    // The combo-box loaders are defined in data/ui/GroupeEleveCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListGroupesEleve.
    static void LoadComboboxGoupeEleve(QComboBox* combobox, const QString& annee,
                                       bool withAllOption);
    static void FreeComboboxGoupeEleve(QComboBox* combobox);

private:
    int ID = -1;
    QString Nom;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCGroupeEleve>)
