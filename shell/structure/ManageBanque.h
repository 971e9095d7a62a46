#pragma once

#include "data/RecordAsRead.h"
#include "data/entities/UniteCBanque.h"
#include "platform/sql/SqlResult.h"

#include <QString>

// The banks and the local cash desk (bank 1) as the banks form changes them,
// each change with its journal row.
class ManageBanque {
public:
    enum class Statut { Actif = 0, Inactif = 1, Tout = 2 };
    enum class DeleteRefusal { None, LocalCashDesk, ValidReceipts };

    static constexpr int LocalCashDeskId = TCBanque::CaisseLocaleId;
    static inline const QString Domaine = QStringLiteral("Gestion des elements de base");

    explicit ManageBanque(QString login = {});

    SqlResult List(Statut statut) const;

    // At opening, when no valid bank is listed: bank 1 "CAISSE LOCALE" and its
    // journal row, in one transaction. Nothing when bank 1 exists already
    // (archived), so that the form never tries to create it twice.
    // Returns whether it was created.
    bool CreateLocalCashDesk() const;

    // Whether a bank other than exceptId (-1: none) has the same name or the
    // same account number, archived banks included; an empty number is a value.
    bool NameOrAccountTaken(const QString& nom, const QString& numeroCompte, int exceptId = -1) const;

    // The bank as the edit panel shows it: name and account number.
    static RecordAsRead Read(int id);

    void Add(const QString& nom, const QString& numeroCompte) const;
    // Refuses a bank no longer as read (RecordChangedElsewhere) or gone
    // (AppError), nothing written.
    void Modify(const RecordAsRead& banque, const QString& nom, const QString& numeroCompte) const;

    DeleteRefusal CheckDelete(int id) const;
    // A bank that only cancelled receipts name is archived, any other is
    // deleted; both write the same journal row.
    // Unless CheckDelete refuses it by then, under the bank's lock: that
    // refusal, nothing deleted.
    // RecordChangedElsewhere when changed since listed.
    DeleteRefusal Delete(const RecordAsRead& listed) const;
    // The bank as a row of List() shows it, to delete it.
    static RecordAsRead Listed(const SqlRow& row);

private:
    QString m_login;
};
