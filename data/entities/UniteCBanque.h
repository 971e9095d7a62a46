#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;
class SqlResult;

// A bank, or the local cash desk (id 1), that a receipt's money went to (table banque).
class TCBanque {
public:
    // The school's own cash desk: money taken there has no bank slip.
    static constexpr int CaisseLocaleId = 1;

    explicit TCBanque(const QString& nom);
    TCBanque(int id, const QString& nom);
    TCBanque(const TCBanque& banque) = default;

    int GetID() const { return Id; }
    void SetID(int id) { Id = id; }
    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }

    // The bank of one result row, read from the columns id and nom.
    static std::unique_ptr<TCBanque> FromRow(const SqlResult& rows, int row);

    // The first bank, by name, whose column nomChamp (one of banque's own)
    // equals valeurChamp; reads the year chosen at login.
    static std::unique_ptr<TCBanque> FindByField(const QString& nomChamp, const QString& valeurChamp,
                                                 const QString& annee);
    // Every bank, archived ones included, by name; reads the year chosen at login.
    static QList<std::shared_ptr<TCBanque>> ListBanques(const QString& annee);
    // The combo-box loaders are defined in data/ui/BanqueCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListBanques.
    static void LoadComboboxBanque(QComboBox* combobox, const QString& annee, bool withAllOption);

private:
    int Id = 0;
    QString Nom;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCBanque>)
