#pragma once

#include "data/entities/UniteCPersonne.h"

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

class TCSerie;

// A student with his enrolment of the year (tables personne, eleve and photos)
// and the sums that tell whether he owes nothing.
class TCEleve : public TCPersonne {
public:
    // The whole enrolment row, as findByMatricule reads it; no photo.
    TCEleve(const TCPersonne& cPersonne, const QString& pere, const QString& mere, const QString& tuteur,
            const QString& enRegle, const QString& redoublant, const QString& enregistrePar,
            const QString& lieuNaissance, const QString& classe, const QString& sexe, double montantVerse,
            const QDate& dateNaissance);
    // The light student of pick lists.
    TCEleve(const QString& matricule, const QString& nom, const QString& prenom, const QString& redoublant,
            const QString& enRegle, const QString& sexe);
    // The student of exam candidate lists.
    TCEleve(const QString& matricule, const QString& nom, const QString& prenom, const QString& redoublant,
            const QString& enRegle, const QString& sexe, const QString& lieuNaissance,
            const QDate& dateNaissance);
    // The student of identity cards: always holds a picture, loaded from the
    // photo's bytes (empty bytes give an empty picture).
    TCEleve(const TCPersonne& cPersonne, const QString& pere, const QString& mere,
            const QString& lieuNaissance, const QString& classe, const QString& sexe,
            const QDate& dateNaissance, const QByteArray& photo);
    // The copy has its own picture and its own copy of the series.
    TCEleve(const TCEleve& eleve);
    TCEleve& operator=(const TCEleve& eleve) = delete;
    ~TCEleve() override;

    const QString& GetPere() const { return Pere; }
    void SetPere(const QString& pere) { Pere = pere; }
    const QString& GetMere() const { return Mere; }
    void SetMere(const QString& mere) { Mere = mere; }
    const QString& GetTuteur() const { return Tuteur; }
    void SetTuteur(const QString& tuteur) { Tuteur = tuteur; }
    const QString& GetEnRegle() const { return EnRegle; }
    void SetEnRegle(const QString& enRegle) { EnRegle = enRegle; }
    const QString& GetRedoublant() const { return Redoublant; }
    void SetRedoublant(const QString& redoublant) { Redoublant = redoublant; }
    const QString& GetEnregistrePar() const { return EnregistrePar; }
    void SetEnregistrePar(const QString& enregistrePar) { EnregistrePar = enregistrePar; }
    const QString& GetLieuNaissance() const { return LieuNaissance; }
    void SetLieuNaissance(const QString& lieuNaissance) { LieuNaissance = lieuNaissance; }
    const QString& GetClasse() const { return Classe; }
    void SetClasse(const QString& classe) { Classe = classe; }
    const QString& GetSexe() const { return Sexe; }
    void SetSexe(const QString& sexe) { Sexe = sexe; }
    double GetMontantVerse() const { return MontantVerse; }
    void SetMontantVerse(double montantVerse) { MontantVerse = montantVerse; }
    const QDate& GetDateNaissance() const { return DateNaissance; }
    void SetDateNaissance(const QDate& dateNaissance) { DateNaissance = dateNaissance; }
    std::shared_ptr<TCSerie> GetOrientationSerie() const { return OrientationSerie; }
    void SetOrientationSerie(std::shared_ptr<TCSerie> serie) { OrientationSerie = std::move(serie); }

    // The student's picture, owned by him; null when he holds none.
    const QImage* GetPhoto() const { return Photo ? &*Photo : nullptr; }
    // Copies the picture given into the student's own; null leaves him without one.
    void SetPhoto(const QImage* photo);
    // Loads the picture from a photo's stored bytes (empty bytes give an empty picture).
    void SetPhoto(const QByteArray& photo);

    // Matricules of the class's active students (only those who owe nothing on
    // request), by name, in the year chosen at login; empty when none.
    static QStringList getListMatriculeByCodeClasse(const QString& classe, bool onlyRegularSTudent,
                                                    const QString& annee);
    // The enrolled student of the year chosen at login; none unless exactly one row matches.
    static std::unique_ptr<TCEleve> findByMatricule(const QString& matricule);
    // Number of active students of a class in the year given.
    static int CountByClasse(const QString& anneeScolaire, const QString& codeClasse);

    // The student's sums in the year chosen at login (anneeScolaire is not read).
    // What his valid instalment rows ask, already net of his reductions.
    static double GetMontantAVerser(const QString& matricule, const QString& anneeScolaire);
    // What his valid receipts paid, whatever the state of the rows they paid.
    static double GetMontantTotalVerse(const QString& matricule, const QString& anneeScolaire);
    // The total of his reductions (a record: the instalment rows already carry them).
    static double GetMontantTotalReduction(const QString& matricule, const QString& anneeScolaire);
    // Whether he owes nothing: his valid instalment rows less what valid
    // receipts paid on them is zero or less, in whole cents.
    static bool IsEnRegle(const QString& matricule, const QString& anneeScolaire);
    // What IsEnRegle tests, as an expression a larger statement may embed:
    // his valid rows minus what valid receipts paid on them. It takes the
    // matricule twice; ResteDuValues gives them in placeholder order.
    static QString ResteDuSql();
    static QVariantList ResteDuValues(const QString& matricule) { return {matricule, matricule}; }

private:
    QString Pere;
    QString Mere;
    QString Tuteur;
    QString EnRegle;
    double MontantVerse = 0.0;
    QString Redoublant;
    QString EnregistrePar;
    QString LieuNaissance;
    QString Classe;
    QString Sexe;
    QDate DateNaissance;
    std::optional<QImage> Photo;
    std::shared_ptr<TCSerie> OrientationSerie;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCEleve>)
