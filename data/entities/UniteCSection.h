#pragma once

#include "data/entities/UniteCLangue.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// A section of the school (table section), taught in one language; levels
// belong to a section.
class TCSection {
public:
    TCSection(int id, const QString& code, const QString& libelle,
              std::shared_ptr<TCLangue> langue);
    TCSection(const QString& code, const QString& libelle, std::shared_ptr<TCLangue> langue);
    // A copy holds its own copy of the language.
    TCSection(const TCSection& section);
    TCSection& operator=(const TCSection& section);

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const QString& GetCode() const { return Code; }
    void SetCode(const QString& code) { Code = code; }
    const QString& GetLibelle() const { return Libelle; }
    void SetLibelle(const QString& libelle) { Libelle = libelle; }
    const std::shared_ptr<TCLangue>& GetLangue() const { return Langue; }
    void SetLangue(std::shared_ptr<TCLangue> langue) { Langue = std::move(langue); }

    // The section of one result row: id, code, libelle followed by suffix, and
    // its language from id_langue, code_langue, libelle_langue.
    static std::unique_ptr<TCSection> FromRow(const SqlResult& rows, int row,
                                              const QString& suffix = {});

    // Every section of the year, by code.
    static QList<std::shared_ptr<TCSection>> ListSections(const QString& annee);
    // The combo-box loaders are defined in data/ui/SectionCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListSections.
    static void LoadCombobox(QComboBox* combobox, const QString& annee, bool withAllOption);
    static void FreeCombobox(QComboBox* combobox);
    static std::unique_ptr<TCSection> FindById(int id, const QString& annee);
    static std::unique_ptr<TCSection> FindByCode(const QString& code, const QString& annee);
    static std::unique_ptr<TCSection> FindByLibelle(const QString& libelle, const QString& annee);
    static std::unique_ptr<TCSection> FindByLangue(int idLangue, const QString& annee);

private:
    int Id = 0;
    QString Code;
    QString Libelle;
    std::shared_ptr<TCLangue> Langue;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCSection>)
