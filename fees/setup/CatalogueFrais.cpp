/*
 * Reads and writes the fee catalogue: fees, their instalments and their deletion. Reads run
 * directly through YearStatements::run. Each write goes through SaveCall(...).Run, whose
 * GuardedWrite is configured (names, uniqueness, record as read) and entered before any statement.
 * Deletion goes through DeleteUnlessRefused, which runs the usage check and then the deleting
 * body.
 */
#include "fees/setup/CatalogueFrais.h"
#include "data/text/NameRules.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/RecordReferences.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "data/RecordLock.h"
#include "data/SchoolRecord.h"
#include "forms/FeeSetupTexts.h"
#include "platform/sql/AppError.h"

#include <QStringList>

namespace {

using YearStatements::run;

// ordre is the 1-based position in the list. Two instalments give "(?, ?, ?, ?),(?, ?, ?, ?)" and
// eight values, in the column order of the INSERT. An empty list would leave no tuples, which
// Creer refuses beforehand.
void insertTranches(int idFrais, const QList<TrancheSaisie>& tranches)
{
    // One statement for every instalment; each value bound, the amounts as numbers.
    QStringList tuples;
    QVariantList values;
    for (int ordre = 1; ordre <= tranches.size(); ++ordre) {
        const TrancheSaisie& tranche = tranches[ordre - 1];
        tuples.append(QStringLiteral("(?, ?, ?, ?)"));
        values << ordre << FromCents(tranche.montant) << tranche.dateLimite << idFrais;
    }
    run(QStringLiteral("INSERT INTO TRANCHE (ORDRE, Montant, DATE_LIMITE_PAYEMENT, ID_FRAIS) VALUES\n")
            + tuples.join(QLatin1Char(',')),
        values);
}

} // namespace

SqlResult CatalogueFrais::ListeFrais()
{
    return run(QStringLiteral("SELECT Id, Libelle, Montant, Priorite FROM Frais ORDER BY Priorite ASC, Libelle ASC"));
}

SqlResult CatalogueFrais::Tranches(int idFrais)
{
    return run(QStringLiteral("SELECT  ORDRE, MONTANT, DATE_LIMITE_PAYEMENT\nFROM TRANCHE \n"
                              "WHERE ID_FRAIS = ? \nORDER BY ORDRE ASC"),
               {idFrais});
}

bool CatalogueFrais::LibelleExiste(const QString& libelle)
{
    // Passes 0 as the fee to leave out. Creer accepts only server ids above 0, so every existing
    // fee is compared.
    return LibelleExisteAilleurs(libelle, 0);
}

bool CatalogueFrais::LibelleExisteAilleurs(const QString& libelle, int idFrais)
{
    // A school has a few dozen fees: their labels are compared as they read.
    const SqlResult fees = run(QStringLiteral("SELECT ID, Libelle FROM FRAIS"));
    return TakenByAnother(fees, QStringLiteral("ID"), idFrais, QStringLiteral("Libelle"), libelle);
}

Cents CatalogueFrais::SommeTranches(const QList<TrancheSaisie>& tranches)
{
    // Summed in whole cents, so the comparison in Creer is exact. For example 3333 + 3333 + 3334
    // matches an amount of 10000.
    Cents somme = 0;
    for (const TrancheSaisie& tranche : tranches)
        somme += tranche.montant;
    return somme;
}

int CatalogueFrais::Creer(const QString& login, const QString& libelle, Cents montant, int priorite,
                          const QList<TrancheSaisie>& tranches)
{
    // Checked before any transaction or lock is taken.
    if (tranches.isEmpty() || SommeTranches(tranches) != montant)
        throw AppError(QStringLiteral("La somme des tranches est différentes de ") + FeeAmountText(montant));
    int idFrais = 0;
    SaveCall(Write::FeeCreation, login).Run([&](GuardedWrite& door) {
        // Every statement of the body comes after Enter, once the label's uniqueness has been
        // checked by the door.
        door.Named({libelle}).Unique(QStringLiteral("libelle"), libelle).Enter();
        // The id is the one the server gave this insert: another workstation
        // creating a fee at the same moment cannot hand us its own.
        const SqlResult inserted =
            run(QStringLiteral("INSERT INTO FRAIS (Libelle, Montant, Priorite) VALUES  (?, ?, ?)"),
                {libelle.trimmed(), FromCents(montant), priorite});
        idFrais = inserted.lastInsertId.toInt();
        // Throwing here inside Run also undoes the FRAIS insert.
        if (idFrais <= 0)
            throw AppError(QStringLiteral("Le serveur n'a pas donné d'identifiant au nouveau frais."));
        // The instalments are inserted in the same transaction, under the new id.
        insertTranches(idFrais, tranches);
    });
    // Set inside the lambda; it reaches the caller only if Run completed without throwing.
    return idFrais;
}

RecordAsRead CatalogueFrais::Lire(int idFrais)
{
    return RecordAsRead::Read(SchoolRecord::Fee(idFrais), {QStringLiteral("libelle"), QStringLiteral("priorite")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("ce frais")));
}

void CatalogueFrais::Modifier(const QString& login, const RecordAsRead& frais, const QString& libelle, int priorite)
{
    SaveCall(Write::FeeLabelChange, login).Run([&](GuardedWrite& door) {
        // Replacing compares the fee with what was read, and Unique leaves out the fee's own key,
        // so keeping the same label is accepted.
        door.Named({libelle})
            .Replacing(frais)
            .Unique(QStringLiteral("libelle"), libelle, frais.key())
            .Enter();
        run(QStringLiteral("UPDATE FRAIS SET Libelle=?, Priorite=? WHERE ID=?"),
            {libelle.trimmed(), priorite, frais.key()});
    });
}

bool CatalogueFrais::EstUtilise(int idFrais)
{
    return !RecordReferences::StillNamed(QStringLiteral("frais"), idFrais, QStringLiteral("ce frais")).isEmpty();
}

RecordAsRead CatalogueFrais::CommeListe(const SqlRow& ligne)
{
    return RecordAsRead::Listed(SchoolRecord::Fee(ligne.value(QStringLiteral("id"))),
                                {QStringLiteral("libelle"), QStringLiteral("montant"), QStringLiteral("priorite")},
                                QStringLiteral("ce frais"), ligne);
}

bool CatalogueFrais::Supprimer(const QString& login, const RecordAsRead& liste)
{
    const int idFrais = liste.key().toInt();
    // The first lambda is the refusal check and returns true when the fee is used. In that case
    // nothing is deleted and Supprimer returns false.
    const bool utilise = SaveCall(Write::FeeDeletion, login)
                             .DeleteUnlessRefused<bool>(liste, [&] { return EstUtilise(idFrais); }, [&] {
                                 // Its instalments, grants and balances go with it.
                                 RecordReferences::TakeAlong(QStringLiteral("frais"), idFrais);
                                 run(QStringLiteral("DELETE FROM FRAIS WHERE ID = ?"), {idFrais});
                             });
    return !utilise;
}

void CatalogueFrais::Verrouiller(int idFrais)
{
    // Uses Lock, not the LockShared that applyReduction takes on the same fee.
    SchoolRecord::Fee(idFrais).Lock();
}
