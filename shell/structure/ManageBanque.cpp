/*
 * Reads and writes the year's banque table for the banks form. Each write runs inside a SaveCall.
 * Its GuardedWrite checks the typed values, uniqueness and, for a change or a deletion, that the
 * bank is still as read, and only then lets the SQL statement run. The journal row is written in
 * the same call. receiptsInState is shared by CheckDelete, which refuses a bank with valid
 * receipts, and Delete, which archives instead of deleting a bank that cancelled receipts name.
 */
#include "shell/structure/ManageBanque.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/RecordLock.h"
#include "data/SchoolRecord.h"

namespace {

// LIMIT 1 stops at the first matching receipt, since only existence matters; callers pass "V" or
// "A".
bool receiptsInState(int id, const char* etat)
{
    const SqlResult receipts = KVDataModule->Year().run(
        QStringLiteral("SELECT id_banque FROM recu R WHERE R.etat = :etat AND id_banque = :id_banque LIMIT 1"),
        QVariantMap{{QStringLiteral("etat"), QString::fromLatin1(etat)}, {QStringLiteral("id_banque"), id}});
    return !receipts.isEmpty();
}

} // namespace

ManageBanque::ManageBanque(QString login) : m_login(std::move(login)) {}

// Tout adds no filter; Actif keeps etat "V" and Inactif etat "A"; either way the banks come sorted
// by name.
SqlResult ManageBanque::List(Statut statut) const
{
    QString sql = QStringLiteral("SELECT B.id, B.nom, B.numero_compte, B.etat\nFROM Banque B \n");
    QVariantList values;
    if (statut != Statut::Tout) {
        sql += QStringLiteral("WHERE B.etat = ? \n");
        values << (statut == Statut::Actif ? QStringLiteral("V") : QStringLiteral("A"));
    }
    return KVDataModule->Year().run(sql + QStringLiteral("ORDER BY B.nom ASC"), values);
}

// The existence check looks only at the id, so an archived bank 1 still counts and nothing is
// created. The row is inserted with the explicit LocalCashDeskId and its name only, and the guard
// checks that name and an empty account number for uniqueness first.
bool ManageBanque::CreateLocalCashDesk() const
{
    const bool exists = !KVDataModule->Year()
                             .run(QStringLiteral("SELECT id FROM banque WHERE id = ?"), {LocalCashDeskId})
                             .isEmpty();
    if (exists)
        return false;
    SaveCall(Write::BankCreation, m_login).Run([&](GuardedWrite& door) {
        const QString nom = QStringLiteral("CAISSE LOCALE");
        door.Named({nom})
            .Unique(QStringLiteral("nom"), nom)
            .Unique(QStringLiteral("numero_compte"), QString())
            .Enter();
        KVDataModule->Year().run(QStringLiteral("INSERT INTO banque (`id`, `nom`) VALUES (?, ?)"),
                                 {LocalCashDeskId, nom});
        JournalWriter::UpdateJournal(m_login, QStringLiteral("Insertion de la caisse locale"),
                                     QStringLiteral("Ajout"), Domaine);
    });
    return true;
}

// Loads every bank, archived ones included, and compares in memory; exceptId -1 matches no row, so
// no bank is skipped.
bool ManageBanque::NameOrAccountTaken(const QString& nom, const QString& numeroCompte, int exceptId) const
{
    // A NULL account number reads as an empty text, the same as an empty one.
    const SqlResult banks = KVDataModule->Year().run(QStringLiteral("SELECT id, nom, numero_compte FROM Banque"));
    return TakenByAnother(banks, QStringLiteral("id"), exceptId, QStringLiteral("nom"), nom)
           || TakenByAnother(banks, QStringLiteral("id"), exceptId, QStringLiteral("numero_compte"), numeroCompte);
}

void ManageBanque::Add(const QString& nom, const QString& numeroCompte) const
{
    // The guard checks the typed name and number and their uniqueness before Enter; if it refuses,
    // the insert and the journal row are never reached.
    SaveCall(Write::BankCreation, m_login).Run([&](GuardedWrite& door) {
        door.Named({nom, numeroCompte})
            .Unique(QStringLiteral("nom"), nom)
            .Unique(QStringLiteral("numero_compte"), numeroCompte)
            .Enter();
        KVDataModule->Year().run(
            QStringLiteral("INSERT INTO banque (nom, numero_compte) VALUES(:nom, :numero_compte)"),
            QVariantMap{{QStringLiteral("nom"), nom}, {QStringLiteral("numero_compte"), numeroCompte}});
        JournalWriter::UpdateJournal(m_login, QStringLiteral("Ajout de la banque: ") + nom,
                                     QStringLiteral("Ajout"), Domaine);
    });
}

RecordAsRead ManageBanque::Read(int id)
{
    return RecordAsRead::Read(SchoolRecord::Bank(id), {QStringLiteral("nom"), QStringLiteral("numero_compte")},
                              RecordAsRead::ChangedElsewhere(QStringLiteral("cette banque")));
}

void ManageBanque::Modify(const RecordAsRead& banque, const QString& nom, const QString& numeroCompte) const
{
    const QVariant id = banque.key();
    // Replacing(banque) refuses a bank changed or gone since Read; passing id to Unique keeps the
    // bank from clashing with its own name and number.
    SaveCall(Write::BankEdit, m_login).Run([&](GuardedWrite& door) {
        door.Named({nom, numeroCompte})
            .Replacing(banque)
            .Unique(QStringLiteral("nom"), nom, id)
            .Unique(QStringLiteral("numero_compte"), numeroCompte, id)
            .Enter();
        KVDataModule->Year().run(
            QStringLiteral("UPDATE banque SET nom = :nom, numero_compte = :numero_compte\n"
                           "WHERE id = :id_banque"),
            QVariantMap{{QStringLiteral("nom"), nom},
                        {QStringLiteral("numero_compte"), numeroCompte},
                        {QStringLiteral("id_banque"), id}});
        JournalWriter::UpdateJournal(m_login, QStringLiteral("Modification de la banque: ") + nom,
                                     QStringLiteral("Modification"), Domaine);
    });
}

// Bank 1 is always refused; otherwise only receipts in state "V" refuse, while receipts in state
// "A" lead Delete to archive instead.
ManageBanque::DeleteRefusal ManageBanque::CheckDelete(int id) const
{
    if (id == LocalCashDeskId)
        return DeleteRefusal::LocalCashDesk;
    return receiptsInState(id, "V") ? DeleteRefusal::ValidReceipts : DeleteRefusal::None;
}

// Keeps the name, number and state from the list row, so a change made elsewhere since listing is
// detected at deletion.
RecordAsRead ManageBanque::Listed(const SqlRow& row)
{
    return RecordAsRead::Listed(SchoolRecord::Bank(row.value(QStringLiteral("id"))),
                                {QStringLiteral("nom"), QStringLiteral("numero_compte"), QStringLiteral("etat")},
                                QStringLiteral("cette banque"), row);
}

ManageBanque::DeleteRefusal ManageBanque::Delete(const RecordAsRead& listed) const
{
    // The id and the name are taken from the listed record, so the journal row names the bank as
    // it was listed.
    const int id = listed.key().toInt();
    const QString nom = listed.text(QStringLiteral("nom"));
    // CheckDelete is run again inside the save, so a receipt validated since listing still refuses
    // the deletion.
    return SaveCall(Write::BankDeletion, m_login)
        .DeleteUnlessRefused<DeleteRefusal>(listed, [&] { return CheckDelete(id); }, [&] {
        // A bank that cancelled receipts still name is archived, not deleted.
        const QString statement = receiptsInState(id, "A")
                                      ? QStringLiteral("UPDATE banque SET etat = 'A' WHERE id = :id_banque")
                                      : QStringLiteral("DELETE FROM banque WHERE id = :id_banque");
        KVDataModule->Year().run(statement, QVariantMap{{QStringLiteral("id_banque"), id}});
        JournalWriter::UpdateJournal(m_login, QStringLiteral("Suppression de la banque : ") + nom,
                                     QStringLiteral("Suppression"), Domaine);
    });
}
