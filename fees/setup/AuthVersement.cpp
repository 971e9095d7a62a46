#include "fees/setup/AuthVersement.h"
#include "data/DataTransaction.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"

#include <algorithm>

void AuthVersement::Enregistrer(const QString& login, const QList<int>& idsFrais)
{
    // In one order at every desk, so that two saves never wait for each other.
    QList<int> fees = idsFrais;
    std::sort(fees.begin(), fees.end());
    RunInTransaction([&] {
        // The user and the fees first: whoever deletes one of them waits until
        // we end, and one deleted before refuses the save.
        SchoolRecord::User(login).Lock();
        for (int idFrais : fees)
            SchoolRecord::Fee(idFrais).Lock();
        const SqlRunner year = KVDataModule->Year();
        year.run(QStringLiteral("DELETE FROM auth_frais WHERE login_utilisateur = ?"), {login});
        for (int idFrais : fees)
            year.run(QStringLiteral("INSERT INTO auth_frais (id_frais, login_utilisateur)\nVALUES(?, ?)"),
                     {idFrais, login});
    });
}
