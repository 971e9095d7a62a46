#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// A reason for a fee reduction (table motif_reduction). TypeReduction is
// "Montant variable" (ValeurReduction is the largest amount taken off the fee)
// or "Pourcentage" (ValeurReduction is the rate of the fee's amount).
class TCMotifReduction {
public:
    TCMotifReduction(int id, const QString& motif, const QString& typeReduction,
                     double valeurReduction);

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const QString& GetMotif() const { return Motif; }
    void SetMotif(const QString& motif) { Motif = motif; }
    const QString& GetTypeReduction() const { return TypeReduction; }
    void SetTypeReduction(const QString& typeReduction) { TypeReduction = typeReduction; }
    double GetValeurReduction() const { return ValeurReduction; }
    void SetValeurReduction(double valeurReduction) { ValeurReduction = valeurReduction; }

    // Two reasons are the same reason when they carry the same id.
    bool Equals(const TCMotifReduction* other) const { return other && other->Id == Id; }

    // The reason of one result row, read from the columns id, motif,
    // typeReduction and valeurReduction.
    static std::unique_ptr<TCMotifReduction> FromRow(const SqlResult& rows, int row);

    // Every reason of the year chosen at login, by name.
    static QList<std::shared_ptr<TCMotifReduction>> ListMotifs();
    // The combo-box loaders are defined in data/ui/MotifReductionCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListMotifs.
    // The box's items are added to those already there.
    static void LoadComboBox(QComboBox* comboBox, const QString& annee, bool withAllOption);
    static void FreeCombobox(QComboBox* comboBox);
    // The reason of that id in the year chosen at login, or none.
    static std::unique_ptr<TCMotifReduction> FindByID(int id, const QString& annee);

private:
    int Id = 0;
    QString Motif;
    QString TypeReduction;
    double ValeurReduction = 0;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCMotifReduction>)
