#include "fees/setup/AuthVersement.h"
#include "data/DataTransaction.h"
#include "data/KVDataModuleU.h"

void AuthVersement::Enregistrer(const QString& login, const QList<int>& idsFrais)
{
    RunInTransaction([&] {
        const SqlRunner year = KVDataModule->Year();
        year.run(QStringLiteral("DELETE FROM auth_frais WHERE login_utilisateur = ?"), {login});
        for (int idFrais : idsFrais)
            year.run(QStringLiteral("INSERT INTO auth_frais (id_frais, login_utilisateur)\nVALUES(?, ?)"),
                     {idFrais, login});
    });
}
