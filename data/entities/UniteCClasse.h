#pragma once

#include "data/entities/UniteCLangue.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCSalle.h"
#include "data/entities/UniteCSerie.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class SqlResult;
class TCEnseignant;

// A class (table classe): students of one level, taught in one language,
// possibly following an exam series and housed in a room. Its code is what
// students carry in eleve.idclasse.
class TCClasse {
public:
    TCClasse(int id, std::shared_ptr<TCNiveau> cNiveau, const QString& code, const QString& libelle,
             double minCoefficient);
    TCClasse(int id, const QString& code, const QString& libelle, double minCoefficient);
    TCClasse(const QString& code, const QString& libelle);
    TCClasse(std::shared_ptr<TCNiveau> cNiveau, const QString& code, const QString& libelle);
    TCClasse(std::shared_ptr<TCNiveau> cNiveau, const QString& code, const QString& libelle,
             double minCoefficient);
    TCClasse(int id, std::shared_ptr<TCNiveau> cNiveau, const QString& code, const QString& libelle,
             double minCoefficient, std::shared_ptr<TCEnseignant> titulaire,
             std::shared_ptr<TCSerie> serie, int effectif, std::shared_ptr<TCLangue> langue,
             std::shared_ptr<TCSalle> salle = nullptr);
    // A copy holds its own copies of the level, head teacher, series, language and room.
    TCClasse(const TCClasse& classe);
    TCClasse& operator=(const TCClasse& classe);

    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    const std::shared_ptr<TCNiveau>& GetCNiveau() const { return CNiveau; }
    void SetCNiveau(std::shared_ptr<TCNiveau> cNiveau) { CNiveau = std::move(cNiveau); }
    const QString& GetCode() const { return Code; }
    void SetCode(const QString& code) { Code = code; }
    const QString& GetLibelle() const { return Libelle; }
    void SetLibele(const QString& libelle) { Libelle = libelle; }
    double GetMinCoefficient() const { return MinCoefficient; }
    void SeMinCoefficient(double minCoefficient) { MinCoefficient = minCoefficient; }
    const std::shared_ptr<TCEnseignant>& GetTitulaire() const { return Titulaire; }
    const std::shared_ptr<TCSerie>& GetSerie() const { return Serie; }
    void SetSerie(std::shared_ptr<TCSerie> serie) { Serie = std::move(serie); }
    int GetEffectif() const { return Effectif; }
    void SetEffectif(int effectif) { Effectif = effectif; }
    const std::shared_ptr<TCLangue>& GetLangue() const { return Langue; }
    void SetLangue(std::shared_ptr<TCLangue> langue) { Langue = std::move(langue); }
    const std::shared_ptr<TCSalle>& GetSalle() const { return Salle; }
    void SetSalle(std::shared_ptr<TCSalle> salle) { Salle = std::move(salle); }

    // The class of one row of the class statement: its level (code, name and
    // rank only), language, series and room when it has them; no head teacher.
    static std::unique_ptr<TCClasse> FromRow(const SqlResult& rows, int row);

    // The classes of the year given in level-rank order, of the level given
    // (every level for a blank code) and the other condition each names.
    using List = QList<std::shared_ptr<TCClasse>>;
    static List ListClasses(const QString& annee, const QString& codeNiveau);
    // idSection -1: every section.
    static List ListClasses(const QString& annee, const QString& codeNiveau, int idSection);
    static List ListClassesByEnseignant(const QString& annee, const QString& codeNiveau,
                                        const QString& matEnseignant);
    static List ListClassesByProfTitulaire(const QString& annee, const QString& codeNiveau,
                                           const QString& matProfTitulaire);
    // Then by code within a level.
    static List ListClassesByIdSalle(const QString& annee, const QString& codeNiveau, int idSalle);
    // ordreDesNiveau is a parenthesised list of level ranks, such as "(1, 2)";
    // a blank one sets no condition.
    static List ListClassesByListeOrdreNiveauIdSection(const QString& annee,
                                                       const QString& ordreDesNiveau, int idSection);

    // The combo-box loaders are defined in data/ui/ClasseCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same lists through those above.
    // Each loader lists its classes after "Toute les classes" when asked and
    // selects the first item.
    static void LoadComboboxClasse(QComboBox* combobox, const QString& annee,
                                   const QString& codeNiveau, bool withAllOption);
    static void LoadComboboxClasse(QComboBox* combobox, const QString& annee,
                                   const QString& codeNiveau, int idSection, bool withAllOption);
    static void LoadComboboxClasseByEnseignant(QComboBox* combobox, const QString& annee,
                                               const QString& codeNiveau,
                                               const QString& matEnseignant, bool withAllOption);
    static void LoadComboboxClasseByProfTitutalire(QComboBox* combobox, const QString& annee,
                                                   const QString& codeNiveau,
                                                   const QString& matProfTitulaire,
                                                   bool withAllOption);
    static void LoadComboboxClasseByIdSalle(QComboBox* combobox, const QString& annee,
                                            const QString& codeNiveau, int idSalle,
                                            bool withAllOption);
    // Items read "[code] - libellé".
    static void LoadComboboxClasseByListeOrdreNiveauIdSection(QComboBox* combobox,
                                                              const QString& annee,
                                                              const QString& ordreDesNiveau,
                                                              int idSection, bool withAllOption);
    static void FreeComboboxClasse(QComboBox* combobox);

    // These read the year the connection is attached to.
    static std::unique_ptr<TCClasse> FindByCode(const QString& code);
    static QString FindCodeNiveau(const QString& code);
    static int GetEffectifByClasse(const QString& code, bool enRegle);
    // Class codes, to be bound one placeholder each where a statement needs them.
    static QStringList GetListeClasseCodeByNiveauCode(const QString& annee,
                                                      const QString& codeNiveau);
    static QStringList GetListeClasseCodeBySectionID(const QString& annee, int idSection);

private:
    int Id = 0; // the table has no integer key: 0 in every class read
    std::shared_ptr<TCNiveau> CNiveau;
    QString Code;
    QString Libelle;
    double MinCoefficient = 0.0;
    std::shared_ptr<TCEnseignant> Titulaire;
    std::shared_ptr<TCSerie> Serie;
    int Effectif = 0;
    std::shared_ptr<TCLangue> Langue;
    std::shared_ptr<TCSalle> Salle;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCClasse>)
