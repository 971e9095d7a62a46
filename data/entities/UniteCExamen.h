#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// An official exam (table examens), which may end a level.
class TCExamen {
public:
    TCExamen(int id, const QString& nom);
    TCExamen(const TCExamen& examen) = default;
    TCExamen& operator=(const TCExamen& examen) = default;

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }

    // The exam of one result row, read from the columns num and nom.
    static std::unique_ptr<TCExamen> FromRow(const SqlResult& rows, int row);

    static std::unique_ptr<TCExamen> FindByNom(const QString& nom, const QString& annee);
    static std::unique_ptr<TCExamen> FindByID(int id, const QString& annee);
    // Every exam of the year, by number.
    static QList<std::shared_ptr<TCExamen>> ListExamens(const QString& annee);
    // The combo-box loaders are defined in data/ui/ExamenCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListExamens.
    static void LoadComboboxExamen(QComboBox* combobox, const QString& annee);

    int Id = 0; // examens.num
    QString Nom;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCExamen>)
