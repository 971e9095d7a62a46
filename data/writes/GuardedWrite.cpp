#include "data/writes/GuardedWrite.h"

#include "data/AccountAuthority.h"
#include "data/AccountCheck.h"
#include "data/TextKeyLock.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/text/NameScripts.h"
#include "platform/sql/AppError.h"
#include "platform/sql/WriteWall.h"

GuardedWrite::GuardedWrite(Write write, QString login)
    : m_entry(WriteCatalogue::Of(write)), m_login(std::move(login)), m_rights(m_entry.rights)
{
}

GuardedWrite& GuardedWrite::Needing(const QString& subRight)
{
    // Only what the catalogue says the write may need: the test walks that list.
    if (!m_entry.subRights.contains(subRight))
        throw AppError(QStringLiteral("Droit inconnu pour cette opération : ") + subRight);
    if (!m_rights.contains(subRight))
        m_rights.append(subRight);
    return *this;
}

GuardedWrite& GuardedWrite::Replacing(const RecordAsRead& row)
{
    m_checks.emplace_back([row] { row.LockUnchanged(); });
    return *this;
}

GuardedWrite& GuardedWrite::Naming(const RecordLock& record)
{
    m_checks.emplace_back([record] { record.LockShared(); });
    return *this;
}

GuardedWrite& GuardedWrite::NamingLocked(const RecordLock& record)
{
    m_checks.emplace_back([record] { record.Lock(); });
    return *this;
}

GuardedWrite& GuardedWrite::Linked(const RecordLink& link)
{
    m_checks.emplace_back([link] { link.LockShared(); });
    return *this;
}

GuardedWrite& GuardedWrite::OnAccount(const QString& target, const QStringList& given)
{
    m_account = target;
    const QString actor = m_login;
    m_checks.emplace_back([actor, target, given] {
        if (target.isEmpty())
            AccountAuthority::CheckCreation(actor);
        else
            AccountAuthority::Check(actor, target, given);
        // Whatever the save then writes, it leaves every right with a holder
        // who can log in and give it again.
        KVDataModule->CheckBeforeCommit(
            [givableBefore = AccountAuthority::GivableRights()] {
                AccountAuthority::KeepEveryRightGivable(givableBefore);
            });
    });
    return *this;
}

GuardedWrite& GuardedWrite::Named(const QStringList& texts)
{
    if (!m_names)
        m_names.emplace();
    *m_names += texts;
    return *this;
}

GuardedWrite& GuardedWrite::Coded(const QStringList& codes)
{
    m_codes += codes;
    return Named(codes);
}

GuardedWrite& GuardedWrite::PersonNamed(const QStringList& texts)
{
    m_personNames += texts;
    return Named(texts);
}

GuardedWrite& GuardedWrite::Unique(const QString& column, const QString& text, const QVariant& own,
                                   const QString& refusal)
{
    m_unique.append({column, text, own, refusal});
    return *this;
}

GuardedWrite& GuardedWrite::Checking(std::function<void()> check)
{
    m_checks.push_back(std::move(check));
    return *this;
}

GuardedWrite& GuardedWrite::GivingStudentNames(const QStringList& keys, std::function<void()> askAgain)
{
    m_givesNames = true;
    m_checks.emplace_back([keys, askAgain = std::move(askAgain)] {
        if (!keys.isEmpty())
            LockTextKeys(keys);
        if (askAgain)
            askAgain();
    });
    return *this;
}

GuardedWrite& GuardedWrite::Collecting(const QList<int>& idsFrais)
{
    m_fees = idsFrais;
    return *this;
}

void GuardedWrite::Enter() const
{
    requireDeclared();
    // The account first: a user whose account or right was withdrawn is told
    // so, whatever else changed meanwhile. Passed, it lets the save's writes through.
    AccountCheck(m_entry.door(), m_login, m_rights, m_fees).readAndRequire();
    runChecks();
}

GuardedWrite::Locked GuardedWrite::EnterLocking(const LockingStatement& lock) const
{
    requireDeclared();
    const AccountCheck account(m_entry.door(), m_login, m_rights, m_fees);
    Locked locked;
    locked.row = lock(account.columns(), account.values());
    locked.collectable = account.require(locked.row);
    runChecks();
    return locked;
}

void GuardedWrite::requireDeclared() const
{
    // The catalogue says which writes give students their names: one that
    // gives them without the names' locks, or takes them undeclared, is a
    // fault of the program, told before anything is written.
    if (m_givesNames != m_entry.needs(WriteLock::StudentName))
        throw WriteRefused(QStringLiteral("Enregistrement refusé : « %1 » %2 le verrou des noms d'élèves que le "
                                          "catalogue des écritures %3. Rien n'a été enregistré ; signalez-le au "
                                          "responsable du programme.")
                               .arg(m_entry.name,
                                    m_givesNames ? QStringLiteral("prend") : QStringLiteral("ne prend pas"),
                                    m_givesNames ? QStringLiteral("ne lui donne pas") : QStringLiteral("lui demande")));
    requireNamesShowAsTyped();
    requireUniqueNamesGiven();
    if (m_account)
        AccountAuthority::Lock(m_login, *m_account);
}

void GuardedWrite::runChecks() const
{
    for (const auto& check : m_checks)
        check();
    if (m_entry.unique.declared())
        LockAndRequireUnique(m_entry.unique, m_unique);
}

void GuardedWrite::requireUniqueNamesGiven() const
{
    // The entry says which names its record keeps unique: a save that gives
    // another column, or forgets one, is a fault of the program.
    QStringList given;
    for (const UniqueName& name : m_unique)
        given.append(name.column);
    given.removeDuplicates();
    given.sort();
    QStringList declared = m_entry.unique.columns;
    declared.sort();
    if (given != declared)
        throw WriteRefused(QStringLiteral("Enregistrement refusé : « %1 » ne donne pas les noms que le catalogue des "
                                          "écritures garde uniques (%2 au lieu de %3). Rien n'a été enregistré ; "
                                          "signalez-le au responsable du programme.")
                               .arg(m_entry.name, given.join(QStringLiteral(", ")),
                                    declared.join(QStringLiteral(", "))));
}

void GuardedWrite::requireNamesShowAsTyped() const
{
    // The entry says whether its write stores names: one that stores them
    // unchecked, or checks names its entry does not store, is a fault of the
    // program, told before anything is written.
    if (m_names.has_value() != m_entry.storesNames())
        throw WriteRefused(m_names ? QStringLiteral("Enregistrement refusé : « %1 » vérifie des noms que le catalogue "
                                                    "des écritures ne lui donne pas. Rien n'a été enregistré ; "
                                                    "signalez-le au responsable du programme.")
                                         .arg(m_entry.name)
                                   : QStringLiteral("Enregistrement refusé : les noms à vérifier n'ont pas été "
                                                    "fournis (%1). Rien n'a été enregistré ; signalez-le au "
                                                    "responsable du programme.")
                                         .arg(m_entry.name));
    if (!m_names)
        return;
    for (const QString& text : *m_names) {
        if (const QString refusal = NameRefusal(text); !refusal.isEmpty())
            throw AppError(refusal);
    }
    for (const QString& text : m_personNames) {
        if (const QString refusal = PersonNameRefusal(text); !refusal.isEmpty())
            throw AppError(refusal);
    }
    for (const QString& code : m_codes) {
        if (const QString refusal = NameScripts::CodeRefusal(code); !refusal.isEmpty())
            throw AppError(refusal);
    }
}
