#include "fees/setup/AuthVersement.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"

#include <algorithm>

RecordAsRead AuthVersement::Lire(const QString& login)
{
    // His grants as one column, in one order: another workstation's change to
    // them changes the user as read.
    return RecordAsRead::Read(SchoolRecord::User(login),
                              {QStringLiteral("(SELECT GROUP_CONCAT(A.id_frais ORDER BY A.id_frais) "
                                              "FROM auth_frais A WHERE A.login_utilisateur = utilisateur.login)")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("les frais de cet utilisateur")));
}

void AuthVersement::Enregistrer(const QString& login, const QList<int>& idsFrais, const QString& byLogin)
{
    Enregistrer(Lire(login), idsFrais, byLogin);
}

void AuthVersement::Enregistrer(const RecordAsRead& lu, const QList<int>& idsFrais, const QString& byLogin)
{
    const QString login = lu.key().toString();
    // In one order at every desk, so that two saves never wait for each other.
    QList<int> fees = idsFrais;
    std::sort(fees.begin(), fees.end());
    SaveCall(Write::AccountCollectableFees).Run([&] {
        // Both accounts first, in one statement and in the key's order, as
        // the rights form locks them; then the fees: whoever deletes one of
        // them waits until we end, and one deleted before refuses the save.
        GuardedWrite guard(Write::AccountCollectableFees, byLogin);
        guard.OnAccount(login).Replacing(lu);
        for (int idFrais : fees)
            guard.Naming(SchoolRecord::Fee(idFrais));
        guard.Enter();
        const SqlRunner year = KVDataModule->Year();
        year.run(QStringLiteral("DELETE FROM auth_frais WHERE login_utilisateur = ?"), {login});
        for (int idFrais : fees)
            year.run(QStringLiteral("INSERT INTO auth_frais (id_frais, login_utilisateur)\nVALUES(?, ?)"),
                     {idFrais, login});
    });
}
