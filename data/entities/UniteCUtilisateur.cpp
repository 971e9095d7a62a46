/*
 * Reads the year's user accounts from its utilisateur table. It checks a login and password
 * against an active account, tests whether a login exists, and lists accounts by name. Each query
 * runs through Entity::Query on the table that Entity::YearTable names for the year, with values
 * passed separately from the SQL text.
 */
#include "data/entities/UniteCUtilisateur.h"
#include "data/EntitySupport.h"
#include "data/text/PasswordDigest.h"

TCUtilisateur::TCUtilisateur(const QString& login, const QString& motDePasse, const QString& etat,
                             const QString& nom, const QString& isEnseignant)
    : Login(login), MotDePasse(motDePasse), Etat(etat), Nom(nom), IsEnseignant(isEnseignant)
{
}

QString TCUtilisateur::ActiveAccountWithPassword(const QString& schoolYear, const QString& login,
                                                 const QString& password)
{
    // A password refused by IsStorablePassword returns empty before any query runs.
    if (!IsStorablePassword(password))
        return {};
    // The password is compared as its UserPasswordDigest, as the pass column holds it, and only
    // the ActiveState etat matches.
    const SqlResult rows = Entity::Query(
        QStringLiteral("SELECT U.login FROM %1 U WHERE U.login = ? AND U.pass = ? AND U.etat = ?")
            .arg(Entity::YearTable(schoolYear, "utilisateur")),
        {login, UserPasswordDigest(password), ActiveState});
    // Returns the login as stored, not the argument as typed.
    return rows.isEmpty() ? QString() : rows.text(QStringLiteral("login"));
}

bool TCUtilisateur::Exists(const QString& login, const QString& schoolYear)
{
    return !Entity::Query(QStringLiteral("SELECT login FROM %1 WHERE `login` = ?")
                              .arg(Entity::YearTable(schoolYear, "utilisateur")),
                          {login})
                .isEmpty();
}

QList<std::shared_ptr<TCUtilisateur>> TCUtilisateur::ListUtilisateurs(const QString& annee,
                                                                      bool onlyActif)
{
    QString sql = QStringLiteral("SELECT login, pass, etat, nom, is_enseignant FROM %1 ")
                      .arg(Entity::YearTable(annee, "utilisateur"));
    QVariantList values;
    // Without onlyActif no WHERE clause is added, so accounts of every state are listed.
    if (onlyActif) {
        sql += QStringLiteral("WHERE etat = ? ");
        values.append(QStringLiteral("1"));
    }
    const SqlResult rows = Entity::Query(sql + QStringLiteral("ORDER BY nom ASC"), values);
    QList<std::shared_ptr<TCUtilisateur>> utilisateurs;
    for (int row = 0; row < rows.size(); ++row) {
        utilisateurs.append(std::make_shared<TCUtilisateur>(
            rows.text(row, "login"), rows.text(row, "pass"), rows.text(row, "etat"),
            rows.text(row, "nom"), rows.text(row, "is_enseignant")));
    }
    return utilisateurs;
}
