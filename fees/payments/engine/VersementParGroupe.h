#pragma once

#include "fees/accounts/MoneyCents.h"
#include "fees/payments/engine/FeesAsShown.h"
#include "fees/payments/engine/GroupShares.h"
#include "fees/payments/engine/PaymentEntryRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TCBanque;

// One student of a paying group, with the fees the cashier may collect from
// him and his totals on them.
struct GroupMember {
    QString mat;
    QString nom;
    QString pnom;
    QString codeClasse;
    QString codeNiveau;
    QString listeIdFrais;  // "3, 5, 8", never empty
    FeesAsShown feesShown;  // his fees behind totals, read just before them
    PaymentEntryRules::Totals totals;

    Cents balance() const { return totals.resteAVerser(); }
};

// The group's students who are not excluded, by name then first name,
// without those from whom the login may collect no fee.
struct GroupMembers {
    int studentCount = 0;         // not excluded, fees or not
    QList<GroupMember> members;   // those with fees the login may collect
    // The names of those from whom the login may collect nothing while they
    // still owe on fees he may not collect (none granted to him in a new
    // year, say): the form says why they show nothing to pay.
    QStringList notCollectable;

    PaymentEntryRules::Totals totals() const;
    QStringList matricules() const;
};
GroupMembers LoadGroupMembers(int idGroupeEleve, const QString& login);

struct GroupPaymentRequest {
    QString annee;   // the school year chosen at login
    QString login;   // the cashier
    int idGroupe = 0; // the group whose members the form read
    QList<GroupMember> members;
    Cents montant = 0;
    GroupShareMode mode = GroupShareMode::SolderParOrdreAlphabetique;
    const TCBanque* banque = nullptr;  // with a reference: the bank it went to
    QString referenceBanque;
    // The mark of the cashier's work, the same for every try of it until
    // its outcome is known: each member's receipt is marked from it
    // (GroupReceiptMark), so that a try made again is recognised.
    QString marque;
};

struct GroupPaymentResult {
    QStringList numeros;    // the receipts, in the group's order
    QList<Cents> recorded;  // per member: what his receipt holds (0: none)
    // Nothing was recorded: the amount no longer fits what the group owes,
    // because another workstation paid for these members (their names) since
    // the form read their totals.
    QStringList payesAilleurs;
    int retries = 0;
    // The reply of the commit was lost, and the receipts were found on the
    // server afterwards by their marks.
    bool foundAfterLostReply = false;
};

// Records a payment for a group, one receipt per student through the payment
// engine, in one transaction: every student's row is locked first in one
// order (by matricule), so that two group payments, or a group and a single
// payment, wait for each other instead of overlapping; their balances are
// read again under those locks and shared in the chosen mode. The receipts
// are numbered last, all at once and with numbers that follow each other, by
// the call that commits the group on the server. A member taken
// out of the group, suspended, or whose fees are no longer as the form showed
// them (feesShown) refuses the whole payment with a message naming him. An
// amount above what the students still owe because another workstation paid
// for some of them since records nothing and names them (payesAilleurs). A
// payment of 0, or above what the students still owe otherwise, is refused
// with AppError, as is any failure: then nothing is kept. A conflict with another cashier runs the
// whole group again. A lost connection is not: the receipts are looked for by
// their marks, as for one payment (RecordPaymentInTransaction).
// When the request carries a mark, a try whose outcome the server could not
// tell is remembered as unsettled under it (UnsettledSaves).
GroupPaymentResult RecordGroupPayment(const GroupPaymentRequest& request);

// The mark of a member's receipt in the group payment marked `marque`.
QString GroupReceiptMark(const QString& marque, const QString& matricule);
// The receipts the server holds of a group payment by the marks its try
// wrote (whatever became of its members since), in their order; none when
// it holds none. Raises when it cannot be asked.
std::optional<QStringList> GroupPaymentFound(const QStringList& marks);
