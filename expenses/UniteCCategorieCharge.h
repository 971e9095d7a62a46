#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// An expense category (table catcharge) with its spending ceiling in F CFA;
// a ceiling of 0 means the category has none.
class TCCategorieCharge {
public:
    TCCategorieCharge(int id, const QString& lib, double plafonddepense);

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const QString& GetLib() const { return Lib; }
    void SetLib(const QString& lib) { Lib = lib; }
    double GetPlafonddepense() const { return Plafonddepense; }
    void SetPlafonddepense(double plafond) { Plafonddepense = plafond; }

    // The category of one result row (columns id, lib, plafond_depense).
    static std::unique_ptr<TCCategorieCharge> FromRow(const SqlResult& rows, int row);

    // The year's categories by label, the first selected; with the "all"
    // option a first item "Toute les catégories" (id 0) comes before them.
    static void LoadComboBox(QComboBox* comboBox, const QString& annee, bool withAllOption);
    // Every category of the year, in no particular order.
    static QList<TCCategorieCharge> FindAll(const QString& annee);

private:
    int Id = 0;
    QString Lib;
    double Plafonddepense = 0.0;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCCategorieCharge>)

// What was spent in a category, all dates together (0 when nothing).
double getDepensePerCategorie(int idCategorie);
