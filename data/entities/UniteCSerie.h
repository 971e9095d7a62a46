#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// An exam series, the speciality under which students sit an exam (table
// series; the series allowed for each exam are in examens_series).
class TCSerie {
public:
    explicit TCSerie(const QString& nom);
    TCSerie(int num, const QString& nom);
    TCSerie(const TCSerie& serie) = default;
    TCSerie& operator=(const TCSerie& serie) = default;

    int GetNum() const { return Num; }
    void SetNum(int num) { Num = num; }
    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }

    // The series of one result row, read from num and nom followed by suffix.
    static std::unique_ptr<TCSerie> FromRow(const SqlResult& rows, int row,
                                            const QString& suffix = {});

    static std::unique_ptr<TCSerie> FindByNom(const QString& nom, const QString& annee);
    static QString FindNameByNum(int numSerie, const QString& annee);
    static std::unique_ptr<TCSerie> FindObjectByNum(int numSerie, const QString& annee);

    using List = QList<std::shared_ptr<TCSerie>>;
    // Every series, by number.
    static List ListSeries(const QString& annee);
    // Every series, by name.
    static List ListSeriesByNom(const QString& annee);
    // The series allowed for the exam that ends the level, by name.
    static List ListSeriesByNiveau(const QString& annee, const QString& codeNiveau);
    // The series allowed for the exam, by name.
    static List ListSeriesByExamen(const QString& annee, int idExamen);

    // The combo-box loaders are defined in data/ui/SerieCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same lists through the four above.
    // Each loader leaves nothing selected.

    // Every series, by number.
    static void LoadComboboxSerie(QComboBox* combobox, const QString& annee);
    // The series allowed for the exam that ends the level, by name.
    static void LoadComboboxSerie(QComboBox* combobox, const QString& annee,
                                  const QString& codeNiveau);
    static void LoadComboboxSerie(QComboBox* combobox, const QString& annee, const char* codeNiveau)
    {
        // A literal level code must not fall on the Boolean overload.
        LoadComboboxSerie(combobox, annee, QString::fromUtf8(codeNiveau));
    }
    // The series allowed for the exam, by name.
    static void LoadComboboxSerie(QComboBox* combobox, const QString& annee, int idExamen);
    // Every series, by name, after "(Aucune)" when asked.
    static void LoadComboboxSerie(QComboBox* combobox, const QString& annee, bool withNoOption);
    static void FreeComboboxSerie(QComboBox* combobox);

    int Num = 0; // series.num; -1 in the "(Aucune)" placeholder
    QString Nom;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCSerie>)
