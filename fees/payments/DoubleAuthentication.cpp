/*
 * Checks a pair of passwords against the two logins that the year's parameters designate for
 * cancelling a payment, and tells whether a login is an active account. Every lookup runs on the
 * given year's user table and counts an account only when its etat is '1'.
 */
#include "fees/payments/DoubleAuthentication.h"
#include "data/EntitySupport.h"
#include "data/PasswordDigest.h"
#include "data/UnitParametres.h"

bool DoubleAuthentication::Validate(const QString& annee, const QString& firstPassword,
                                    const QString& secondPassword)
{
    const QString first = TParametre::GetParamValueText(annee, User1Key, QString());
    const QString second = TParametre::GetParamValueText(annee, User2Key, QString());
    // A missing designation refuses at once without touching passwords. So do both parameters
    // naming one account, even in different letter case.
    if (first.isEmpty() || second.isEmpty() || SameLogin(first, second))
        return false;
    // The second password is queried only when the first one matches.
    return accepts(annee, first, firstPassword) && accepts(annee, second, secondPassword);
}

bool DoubleAuthentication::IsActiveLogin(const QString& annee, const QString& login)
{
    return !Entity::Query(QStringLiteral("SELECT login FROM %1 WHERE login = ? AND etat = '1'")
                              .arg(Entity::YearTable(annee, QStringLiteral("utilisateur"))),
                          {login})
                .isEmpty();
}

bool DoubleAuthentication::SameLogin(const QString& first, const QString& second)
{
    // Logins compare as the server compares them: without regard to letter case.
    return first.compare(second, Qt::CaseInsensitive) == 0;
}

bool DoubleAuthentication::accepts(const QString& annee, const QString& login,
                                   const QString& password)
{
    // The typed password is digested and matched in the query. No row back means a wrong password,
    // an unknown login or an inactive account.
    return !Entity::Query(QStringLiteral("SELECT U.login FROM %1 U "
                                         "WHERE U.login = ? AND U.pass = ? AND U.etat = '1'")
                              .arg(Entity::YearTable(annee, QStringLiteral("utilisateur"))),
                          {login, UserPasswordDigest(password)})
                .isEmpty();
}
