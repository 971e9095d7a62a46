#include "fees/setup/AuthVersement.h"
#include "data/JournalConstants.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/RuleRefusal.h"
#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "platform/sql/SqlRunner.h"

#include <algorithm>

namespace {

// His grants as one column, in one order: another workstation's change to
// them changes the user as read.
const QString grantsColumn = QStringLiteral(
    "(SELECT GROUP_CONCAT(A.id_frais ORDER BY A.id_frais) FROM auth_frais A "
    "WHERE A.login_utilisateur = utilisateur.login)");

QList<int> grantsAsRead(const RecordAsRead& lu)
{
    QList<int> fees;
    for (const QString& id : lu.text(grantsColumn).split(QLatin1Char(','), Qt::SkipEmptyParts))
        fees.append(id.toInt());
    return fees;
}

// The fees of `from` that `others` lacks, each once.
QList<int> without(const QList<int>& from, const QList<int>& others)
{
    QList<int> kept;
    for (int idFrais : from) {
        if (!others.contains(idFrais) && !kept.contains(idFrais))
            kept.append(idFrais);
    }
    return kept;
}

bool isOwnAccount(const QString& login, const QString& byLogin)
{
    return KVDataModule->Year()
               .run(QStringLiteral("SELECT COUNT(*) AS n FROM utilisateur WHERE login = ? AND login = ?"),
                    {login, byLogin})
               .value(QStringLiteral("n"))
               .toInt()
           > 0;
}

// The fees by their labels, as the form lists them.
QString labelsOf(const QList<int>& idsFrais)
{
    QVariantList ids;
    for (int idFrais : idsFrais)
        ids.append(idFrais);
    const SqlResult labels = KVDataModule->Year().run(
        QStringLiteral("SELECT GROUP_CONCAT(libelle ORDER BY libelle SEPARATOR ', ') AS libelles FROM frais "
                       "WHERE id IN (")
            + Placeholders(int(ids.size())) + QStringLiteral(")"),
        ids);
    return labels.text(QStringLiteral("libelles"));
}

// Who gave or withdrew which fees, and for whom: one row for each way.
void journalChanges(const QString& byLogin, const QString& login, const QList<int>& before, const QList<int>& after,
                    AuthVersement::SecondPerson second)
{
    const QString domain = JournalConstants::AdministrationDomain();
    if (const QList<int> given = without(after, before); !given.isEmpty()) {
        const QString confirmed = second == AuthVersement::SecondPerson::Confirmed
                                      ? QStringLiteral(" (double authentification)")
                                      : QString();
        JournalWriter::UpdateJournal(byLogin,
                                     QStringLiteral("Frais autorisés à ") + login + confirmed
                                         + QStringLiteral(" : ") + labelsOf(given),
                                     QStringLiteral("Modification"), domain);
    }
    if (const QList<int> withdrawn = without(before, after); !withdrawn.isEmpty())
        JournalWriter::UpdateJournal(byLogin, QStringLiteral("Frais retirés à ") + login + QStringLiteral(" : ")
                                                  + labelsOf(withdrawn),
                                     QStringLiteral("Modification"), domain);
}

} // namespace

RecordAsRead AuthVersement::Lire(const QString& login)
{
    return RecordAsRead::Read(SchoolRecord::User(login), {grantsColumn},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("les frais de cet utilisateur")));
}

QList<int> AuthVersement::OwnAdditions(const RecordAsRead& lu, const QList<int>& idsFrais, const QString& byLogin)
{
    const QList<int> added = without(idsFrais, grantsAsRead(lu));
    if (added.isEmpty() || !isOwnAccount(lu.key().toString(), byLogin))
        return {};
    return added;
}

void AuthVersement::Enregistrer(const QString& login, const QList<int>& idsFrais, const QString& byLogin,
                                SecondPerson second)
{
    Enregistrer(Lire(login), idsFrais, byLogin, second);
}

void AuthVersement::Enregistrer(const RecordAsRead& lu, const QList<int>& idsFrais, const QString& byLogin,
                                SecondPerson second)
{
    const QString login = lu.key().toString();
    // In one order at every desk, so that two saves never wait for each other.
    QList<int> fees = idsFrais;
    std::sort(fees.begin(), fees.end());
    SaveCall(Write::AccountCollectableFees, byLogin).Run([&](GuardedWrite& guard) {
        // Both accounts first, in one statement and in the key's order, as
        // the rights form locks them; then his grants compared with those
        // read, so that what he is given is judged on what is stored; then
        // the fees: whoever deletes one of them waits until we end, and one
        // deleted before refuses the save.
        guard.OnAccount(login).Replacing(lu).Checking([&] {
            if (second != SecondPerson::Confirmed && !OwnAdditions(lu, fees, byLogin).isEmpty())
                throw RuleRefusal(OwnWideningRefused);
        });
        for (int idFrais : fees)
            guard.Naming(SchoolRecord::Fee(idFrais));
        guard.Enter();
        const SqlRunner year = KVDataModule->Year();
        year.run(QStringLiteral("DELETE FROM auth_frais WHERE login_utilisateur = ?"), {login});
        for (int idFrais : fees)
            year.run(QStringLiteral("INSERT INTO auth_frais (id_frais, login_utilisateur)\nVALUES(?, ?)"),
                     {idFrais, login});
        journalChanges(byLogin, login, grantsAsRead(lu), fees, second);
    });
}
