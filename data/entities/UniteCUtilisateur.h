#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QComboBox;

// A user account of the year (table utilisateur). MotDePasse is the stored
// digest of the password, never the password itself.
class TCUtilisateur {
public:
    TCUtilisateur(const QString& login, const QString& motDePasse, const QString& etat,
                  const QString& nom, const QString& isEnseignant);

    const QString& GetLogin() const { return Login; }
    void SetLogin(const QString& login) { Login = login; }
    const QString& GetMotDePasse() const { return MotDePasse; }
    void SetMotDePasse(const QString& motDePasse) { MotDePasse = motDePasse; }
    const QString& GetEtat() const { return Etat; }
    void SetEtat(const QString& etat) { Etat = etat; }
    const QString& GetNom() const { return Nom; }
    void SetNom(const QString& nom) { Nom = nom; }
    const QString& GetIsEnseignant() const { return IsEnseignant; }
    void SetIsEnseignant(const QString& isEnseignant) { IsEnseignant = isEnseignant; }

    // The accounts of the year, by name (active ones only when onlyActif).
    static QList<std::shared_ptr<TCUtilisateur>> ListUtilisateurs(const QString& annee,
                                                                  bool onlyActif);
    // The combo-box loaders are defined in data/ui/UtilisateurCombos.cpp, in a room with
    // windows: this class builds without widgets, callers keep these names, and
    // a program without windows reads the same list through ListUtilisateurs.
    // The box's items are added to those already there.
    static void LoadCombobox(QComboBox* comboBox, const QString& annee, bool onlyActif,
                             bool withAllOption);
    static void FreeCombobox(QComboBox* comboBox);
    // Whether the year has an account of that login (compared as the server's collation does).
    static bool Exists(const QString& login, const QString& schoolYear);

    // The one rule for an active account, everywhere an account is checked:
    // etat "1". Any other state (suspended "0", or anything unexpected) is not.
    static inline const QString ActiveState = QStringLiteral("1");
    static bool IsActiveState(const QString& etat) { return etat == ActiveState; }
    // The stored login of the year's active account of that login and
    // password; empty when there is none (a password the stored digest cannot
    // tell apart never matches).
    static QString ActiveAccountWithPassword(const QString& schoolYear, const QString& login,
                                             const QString& password);

private:
    QString Login;
    QString MotDePasse;
    QString Etat;
    QString Nom;
    QString IsEnseignant;
};

Q_DECLARE_METATYPE(std::shared_ptr<TCUtilisateur>)
