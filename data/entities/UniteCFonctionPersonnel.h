#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// A staff function (table fonction, kept by the staff module).
//
// Its methods read the year chosen at login through the data module's shared
// read pipeline ClientDataSetDonnees1, which they leave open on their result.
class TCFonctionPersonnel {
public:
    TCFonctionPersonnel(int id, const QString& code, const QString& nom, const QString& description);
    TCFonctionPersonnel(int id, const QString& code, const QString& nom);
    TCFonctionPersonnel(const QString& code, const QString& nom, const QString& description);
    TCFonctionPersonnel(const QString& code, const QString& nom);
    TCFonctionPersonnel(const TCFonctionPersonnel& fonction) = default;

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const QString& GetCode() const { return Code; }
    void SetCode(const QString& code) { Code = code; }
    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }
    const QString& GetDescription() const { return Description; }
    void SetDescription(const QString& description) { Description = description; }

    // The function of one result row, read from the columns id, code, nom and description.
    static std::unique_ptr<TCFonctionPersonnel> FromRow(const SqlResult& rows, int row);

    // Functions by name then code, read on the shared read pipeline.
    static QList<std::shared_ptr<TCFonctionPersonnel>> ListFonctionsPersonnel();
    // The combo-box loaders are defined in data/ui/FonctionPersonnelCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListFonctionsPersonnel.
    // The box lists them after a first "Tout" item (Id -1) or else an empty
    // one (Id -1) on request; no item is selected.
    static void LoadComboboxFonctionPersonnel(QComboBox* combobox, bool withAllOption,
                                              bool withEmptyOption);
    static void FreeComboboxFonctionPersonnel(QComboBox* combobox);

    // Each gives the function only when exactly one row matches.
    static std::unique_ptr<TCFonctionPersonnel> FindById(int id);
    static std::unique_ptr<TCFonctionPersonnel> FindByCode(const QString& code);
    static std::unique_ptr<TCFonctionPersonnel> FindByNom(const QString& nom);

private:
    int Id = 0;
    QString Code;
    QString Nom;
    QString Description;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCFonctionPersonnel>)
