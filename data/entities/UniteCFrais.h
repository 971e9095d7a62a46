#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;

// A fee of the catalogue (table frais). Priorite orders the fees when a payment
// is spread over them: the lowest is paid first.
class TCFrais {
public:
    TCFrais(int id, const QString& libelle, double montant, int priorite);

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const QString& GetLibelle() const { return Libelle; }
    void SetLibelle(const QString& libelle) { Libelle = libelle; }
    double GetMontant() const { return Montant; }
    void SetMontant(double montant) { Montant = montant; }
    int GetPriorite() const { return Priorite; }
    void SetPriorite(int priorite) { Priorite = priorite; }

    // Two fees are the same fee when they carry the same id, whatever their labels.
    bool Equals(const TCFrais* other) const { return other && other->Id == Id; }

    // Every fee of the year chosen at login, by label, on the shared read
    // pipeline (left open on the list).
    static QList<TCFrais> ListFrais();
    // The fees validly linked to a level and, for a student, only those of
    // which he has valid instalments; by label.
    static QList<TCFrais> ListFraisByNiveau(const QString& codeNiveau, const QString& annee,
                                            const QString& matriculeEleve);
    // The fees without a valid link to the level (a withdrawn link counts as
    // none), by priority then label.
    static QList<TCFrais> ListFraisNotInNiveau(const QString& codeNiveau, const QString& annee);
    // The combo-box loaders are defined in data/ui/FraisCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same lists through the three above.
    // Each loader adds its fees to the items already there.
    static void LoadComboBox(QComboBox* comboBox, bool withAllOption);
    static void LoadComboBoxByNiveau(QComboBox* comboBox, const QString& codeNiveau,
                                     const QString& annee, const QString& matriculeEleve,
                                     bool withAllOption);
    static void LoadComboBoxFraisNotInNiveau(QComboBox* comboBox, const QString& codeNiveau,
                                             const QString& annee, bool withAllOption);
    static void FreeCombobox(QComboBox* comboBox);

    // Every fee of the year, in the server's order.
    static QList<TCFrais> FindAll(const QString& annee);
    // The fees of which the student has valid instalments and that the user may collect.
    static QList<TCFrais> GetFraisToPay(const QString& loginUtilisateur,
                                        const QString& matriculeEleve);
    // The fees the user may collect: those of his stored grants.
    static QList<TCFrais> FindFraisUtilisateur(const QString& loginUtilisateur,
                                               const QString& annee);

    static bool IsInList(const QList<TCFrais>& listeFrais, const TCFrais& frais);
    // "3, 5, 8": the ids in list order, for IN (...) conditions.
    static QString ListeFraisToListeStringId(const QList<TCFrais>& listeFrais);
    static QList<int> ListeFraisToListeIntegerId(const QList<TCFrais>& listeFrais);

private:
    int Id = 0;
    QString Libelle;
    double Montant = 0;
    int Priorite = 0;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCFrais>)
