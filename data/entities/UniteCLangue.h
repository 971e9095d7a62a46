#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// A teaching language (table langue). The code "EN" marks English: classes
// taught in it get English receipts.
class TCLangue {
public:
    TCLangue(const QString& code, const QString& libelle);
    TCLangue(int id, const QString& code, const QString& libelle);
    TCLangue(const TCLangue& langue) = default;

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const QString& GetCode() const { return Code; }
    void SetCode(const QString& code) { Code = code; }
    const QString& GetLibelle() const { return Libelle; }
    void SetLibelle(const QString& libelle) { Libelle = libelle; }

    // The language of one result row, read from the columns id, code, libelle
    // followed by suffix (id_langue, code_langue, libelle_langue for "_langue").
    static std::unique_ptr<TCLangue> FromRow(const SqlResult& rows, int row, const QString& suffix = {});

    static std::unique_ptr<TCLangue> FindByCode(const QString& code, const QString& annee);
    static std::unique_ptr<TCLangue> FindByLibelle(const QString& libelle, const QString& annee);
    static std::unique_ptr<TCLangue> FindById(const QString& annee, int id);
    // Every language of the year, by name.
    static QList<std::shared_ptr<TCLangue>> ListLangues(const QString& annee);
    // The combo-box loaders are defined in data/ui/LangueCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListLangues.
    static void LoadComboboxLangue(QComboBox* combobox, const QString& annee);
    static void FreeComboboxLangue(QComboBox* combobox);

private:
    int Id = 0;
    QString Code;
    QString Libelle;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCLangue>)
