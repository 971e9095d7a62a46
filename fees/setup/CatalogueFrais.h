#pragma once

#include "data/RecordAsRead.h"
#include "fees/accounts/MoneyCents.h"
#include "platform/sql/SqlResult.h"

#include <QDate>
#include <QList>
#include <QString>

// One instalment of a fee being created: its amount and due date; its order
// is its position in the list.
struct TrancheSaisie {
    Cents montant = 0;
    QDate dateLimite;
};

// What the fee catalogue forms read and write (tables frais and tranche, and
// the grants auth_frais that go with a fee), in the year chosen at login.
// Each write runs in one transaction of the data module and raises AppError
// after rolling it back.
class CatalogueFrais {
public:
    // Id, Libelle, Montant, Priorite of every fee, by priority then label.
    static SqlResult ListeFrais();
    // ORDRE, MONTANT, DATE_LIMITE_PAYEMENT of a fee's instalments, in order.
    static SqlResult Tranches(int idFrais);

    // Whether another fee already has the label (trimmed; compared as the server compares text).
    static bool LibelleExiste(const QString& libelle);
    static bool LibelleExisteAilleurs(const QString& libelle, int idFrais);

    static Cents SommeTranches(const QList<TrancheSaisie>& tranches);

    // Each write is made at login's desk: his account as stored must still
    // hold "Création des frais exigibles".
    // Creates the fee and its instalments (orders 1 to n) and returns the id
    // the server gave it. Refuses a fee without instalment or whose
    // instalments do not add up to its amount to the cent.
    static int Creer(const QString& login, const QString& libelle, Cents montant, int priorite,
                     const QList<TrancheSaisie>& tranches);
    // The fee as its edit dialog shows it: label and priority.
    static RecordAsRead Lire(int idFrais);
    // A fee's label and priority: nothing else of a fee ever changes. Refuses
    // a fee no longer as read (RecordChangedElsewhere) or gone (AppError).
    static void Modifier(const QString& login, const RecordAsRead& frais, const QString& libelle, int priorite);

    // Whether a level names the fee, by a valid or a cancelled link, a
    // student has rows of its instalments or a reduction on it.
    static bool EstUtilise(int idFrais);
    // Deletes the fee with its instalments, its grants and its balances,
    // unless it is used by then (checked again under the fee's lock): false,
    // nothing deleted; RecordChangedElsewhere when changed since listed.
    static bool Supprimer(const QString& login, const RecordAsRead& liste);
    // The fee as a row of ListeFrais() shows it, to delete it.
    static RecordAsRead CommeListe(const SqlRow& ligne);
    // Locks the fee's row inside the caller's transaction; raises AppError
    // when another workstation deleted it. Whoever gives the fee to a level
    // takes it first, so that a deletion waits for him or he for it.
    static void Verrouiller(int idFrais);
};
