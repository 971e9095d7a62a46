#include "fees/payments/engine/DoubleAuthentication.h"
#include "data/EntitySupport.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/UnitParametres.h"

namespace {

QString accountsTable(const QString& annee)
{
    return Entity::YearTable(annee, QStringLiteral("utilisateur"));
}

QString firstLogin(const SqlResult& rows)
{
    return rows.isEmpty() ? QString() : rows.text(QStringLiteral("login"));
}

// Whether the first password opens the first login's account and the second
// the second's, as two different active accounts.
bool twoPeople(const QString& annee, const QString& firstUser, const QString& firstPassword,
               const QString& secondUser, const QString& secondPassword)
{
    const QString firstAccount = TCUtilisateur::ActiveAccountWithPassword(annee, firstUser, firstPassword);
    if (firstAccount.isEmpty())
        return false;
    const QString secondAccount = TCUtilisateur::ActiveAccountWithPassword(annee, secondUser, secondPassword);
    // Two people: two accounts found, and not the same one found twice.
    return !secondAccount.isEmpty() && firstAccount != secondAccount;
}

} // namespace

bool DoubleAuthentication::Validate(const QString& annee, const QString& firstPassword,
                                    const QString& secondPassword)
{
    const QString first = TParametre::GetParamValueText(annee, User1Key, QString());
    const QString second = TParametre::GetParamValueText(annee, User2Key, QString());
    if (first.isEmpty() || second.isEmpty())
        return false;
    // The two users stand side by side at the keyboard: whichever types first
    // may fill the first box.
    return twoPeople(annee, first, firstPassword, second, secondPassword)
           || twoPeople(annee, second, firstPassword, first, secondPassword);
}

QString DoubleAuthentication::ActiveAccount(const QString& annee, const QString& login)
{
    return firstLogin(Entity::Query(
        QStringLiteral("SELECT login FROM %1 WHERE login = ? AND etat = ?").arg(accountsTable(annee)),
        {login, TCUtilisateur::ActiveState}));
}

bool DoubleAuthentication::IsActiveLogin(const QString& annee, const QString& login)
{
    return !ActiveAccount(annee, login).isEmpty();
}

bool DoubleAuthentication::SameAccount(const QString& annee, const QString& first,
                                       const QString& second)
{
    const QString firstAccount = ActiveAccount(annee, first);
    return !firstAccount.isEmpty() && firstAccount == ActiveAccount(annee, second);
}

bool DoubleAuthentication::IsSwitchedOn(const QString& annee)
{
    return TParametre::GetParamValueText(annee, SwitchKey, QString()) == QLatin1String("1");
}

bool DoubleAuthentication::IsGuardedKey(const QString& key)
{
    return key == User1Key || key == User2Key || key == SwitchKey;
}
