#include "fees/payments/engine/VersementParGroupe.h"

#include "data/KVDataModuleU.h"
#include "data/entities/UniteCFrais.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/SchoolLink.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/PaymentTotals.h"
#include "fees/accounts/StudentRowLock.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "data/UnsettledSaves.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

#include <QCryptographicHash>

#include <algorithm>

PaymentEntryRules::Totals GroupMembers::totals() const
{
    PaymentEntryRules::Totals sum;
    for (const GroupMember& member : members) {
        sum.aVerser += member.totals.aVerser;
        sum.reduction += member.totals.reduction;
        sum.dejaVerse += member.totals.dejaVerse;
    }
    return sum;
}

QStringList GroupMembers::matricules() const
{
    QStringList list;
    for (const GroupMember& member : members)
        list.append(member.mat);
    return list;
}

namespace {

// Whether he still owes on fees the login may not collect (on any fee of his
// when the login may collect none).
bool owesOnFeesNotCollectable(const GroupMember& member)
{
    const ResteDu reste = ResteDuSurSesFrais(member.mat, member.listeIdFrais);
    return (member.listeIdFrais.trimmed().isEmpty() ? reste.tousSesFrais : reste.horsListe) > 0;
}

} // namespace

GroupMembers LoadGroupMembers(int idGroupeEleve, const QString& login)
{
    const SqlResult rows = KVDataModule->Year().run(
        QStringLiteral("SELECT E.mat, P.nom, P.pnom, C.code as code_classe, N.code as code_niv\n"
                       "From Eleve E INNER JOIN Personne P ON (E.mat=P.mat AND E.exclu='0') \n"
                       "INNER JOIN Classe C ON C.code = E.idClasse\n"
                       "INNER JOIN Niveau N ON N.code = C.niv\n"
                       "WHERE E.id_groupeeleve = ?\n"
                       "ORDER BY P.nom ASC, P.pnom ASC, E.mat ASC"),
        {idGroupeEleve});
    GroupMembers group;
    group.studentCount = rows.size();
    for (int row = 0; row < rows.size(); ++row) {
        GroupMember member;
        member.mat = rows.text(row, QStringLiteral("mat"));
        member.nom = rows.text(row, QStringLiteral("nom"));
        member.pnom = rows.text(row, QStringLiteral("pnom"));
        member.listeIdFrais = TCFrais::ListeFraisToListeStringId(TCFrais::GetFraisToPay(login, member.mat));
        const bool collectable = !member.listeIdFrais.trimmed().isEmpty();
        if (collectable) {
            member.codeClasse = rows.text(row, QStringLiteral("code_classe"));
            member.codeNiveau = rows.text(row, QStringLiteral("code_niv"));
            const PaymentEntryRules::ShownAccount shown =
                PaymentEntryRules::LoadShownAccount(member.codeNiveau, member.mat, member.listeIdFrais);
            member.feesShown = shown.fees;
            member.totals = shown.totals;
            group.members.append(member);
        }
        if ((!collectable || member.balance() <= 0) && owesOnFeesNotCollectable(member))
            group.notCollectable.append(member.nom + QLatin1Char(' ') + member.pnom);
    }
    return group;
}

namespace {

QString memberName(const GroupMember& member)
{
    return member.nom + QLatin1Char(' ') + member.pnom;
}

// Every member first, in matricule order: whoever pays for one of them now
// waits until the whole group is recorded. The statement that locks each one
// reads what the form relied on, so that checking it costs nothing more: he
// is still a member (one taken out of the group at another desk pays nothing
// here), still active, and his fees are as the form showed them; any change
// refuses the whole group before anything is written, naming him. The first
// one's statement enters the group's door too: the cashier's account is told
// before anything else.
void lockMembers(GuardedWrite& door, const GroupPaymentRequest& request)
{
    QHash<QString, const GroupMember*> members;
    for (const GroupMember& member : request.members)
        members.insert(member.mat, &member);
    bool doorEntered = false;
    for (const QString& mat : StudentLockOrder(members.keys())) {
        const GroupMember& member = *members.value(mat);
        const QList<int> idsFrais = ParseFeeIdList(member.listeIdFrais);
        const QString columns = QStringLiteral(", E.id_groupeeleve") + FeesAsShown::Columns();
        LockedStudent student;
        const auto lock = [&](const QString& doorColumns, const QVariantList& doorValues) {
            student = LockStudentRowWithLevel(mat, doorColumns + columns, doorValues);
            return student.row;
        };
        if (doorEntered)
            lock({}, {});
        else
            door.EnterLocking(lock);
        doorEntered = true;
        if (student.row.value("id_groupeeleve").toInt() != request.idGroupe)
            throw AppError(SchoolLink::StudentInGroup(mat, request.idGroupe).brokenMessage);
        if (!student.actif)
            throw AppError(PaymentEntryRules::EleveSuspendu(memberName(member)));
        const QStringList changed = member.feesShown.ChangedIn(FeesAsShown::FromColumns(student.row, mat, idsFrais));
        if (!changed.isEmpty())
            throw AppError(FeesAsShown::ChangedMeanwhile(changed, memberName(member)));
    }
}

// Under the students' locks: each one's totals now, whatever was paid for him
// since the form read them.
QList<PaymentEntryRules::Totals> totalsUnderLock(const QList<GroupMember>& members)
{
    QList<PaymentEntryRules::Totals> totals;
    for (const GroupMember& member : members)
        totals.append(PaymentEntryRules::LoadTotals(member.codeNiveau, member.mat, member.listeIdFrais));
    return totals;
}

// The members another workstation paid for since the form read their totals.
QStringList paidMeanwhile(const QList<GroupMember>& members, const QList<PaymentEntryRules::Totals>& now)
{
    QStringList paid;
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (now[i].dejaVerse != members[i].totals.dejaVerse)
            paid.append(memberName(members[i]));
    }
    return paid;
}

Cents positiveSum(const QList<Cents>& balances)
{
    Cents sum = 0;
    for (Cents balance : balances)
        sum += std::max<Cents>(balance, 0);
    return sum;
}

PaymentRequest memberRequest(const GroupPaymentRequest& group, const GroupMember& member, Cents share)
{
    PaymentRequest request;
    request.annee = group.annee;
    request.matricule = member.mat;
    request.login = group.login;
    request.listeIdFrais = member.listeIdFrais;
    request.montant = FromCents(share);
    request.banque = group.banque;
    request.referenceBanque = group.referenceBanque;
    request.feesShown = member.feesShown;
    if (!group.marque.isEmpty())
        request.marque = GroupReceiptMark(group.marque, member.mat);
    request.entree = Write::GroupPayment;
    return request;
}

int runGroupPayment(const GroupPaymentRequest& request, GroupPaymentResult& result,
                    QStringList& marks, const std::function<bool()>& foundOnServer)
{
    const LostReplyOutcome::Check found = {
        foundOnServer,
        QStringLiteral("Avant de refaire le versement, vérifiez dans Scolarité > Versement > "
                       "Consulter si des reçus ont été enregistrés pour les élèves du groupe."),
        // The group is committed once its work has returned with receipts.
        [&] { return marks.isEmpty(); }};
    return SaveCall(Write::GroupPayment, request.login)
        .ForPayments(int(request.members.size()))
        .FoundBy(found)
        .Run([&](GuardedWrite& door) {
        marks.clear();
        result.numeros.clear();
        result.recorded = QList<Cents>(request.members.size(), 0);
        result.payesAilleurs.clear();
        lockMembers(door, request);
        const QList<PaymentEntryRules::Totals> now = totalsUnderLock(request.members);
        QList<Cents> balances;
        for (const PaymentEntryRules::Totals& totals : now)
            balances.append(totals.resteAVerser());
        if (request.montant > positiveSum(balances)) {
            // What the form showed may have allowed it: another desk paid for
            // members since, which the cashier is told rather than that his
            // amount is above what remains.
            result.payesAilleurs = paidMeanwhile(request.members, now);
            if (result.payesAilleurs.isEmpty())
                throw AppError(PaymentEntryRules::MontantTropEleve);
            return false;
        }
        // Every member's receipt under its provisional number first; then all
        // of them numbered at once as the group commits, so that the
        // numbering lock every cashier waits for is not held across the
        // members' statements.
        QList<UnnumberedReceipt> written;
        SpreadGroupPayment(balances, request.montant, request.mode, [&](int index, Cents share) {
            const PaymentReceipt receipt = RecordPayment(door, memberRequest(request, request.members[index], share),
                                                         ReceiptEnd::NumberedAtCommit);
            if (receipt.outcome == PaymentReceipt::Outcome::FeesChanged)
                throw AppError(receipt.refusal);
            if (receipt.outcome != PaymentReceipt::Outcome::Recorded)
                return Cents(0);
            written.append({receipt.marque, receipt.unnumbered});
            marks.append(receipt.marque);
            result.recorded[index] = share;
            return share;
        });
        if (written.isEmpty())
            return false;
        result.numeros = NumberAndCommitReceipts(request.annee, written);
        return true;
    }).retries;
}

} // namespace

GroupPaymentResult RecordGroupPayment(const GroupPaymentRequest& request)
{
    if (request.montant <= 0)
        throw AppError(PaymentEntryRules::VersementNul);
    GroupPaymentResult result;
    QStringList marks;  // of the receipts written, in the group's order
    const auto foundOnServer = [&] {
        const std::optional<QStringList> found = GroupPaymentFound(marks);
        if (!found)
            return false;
        result.numeros = *found;
        result.foundAfterLostReply = true;
        return true;
    };
    try {
        result.retries = runGroupPayment(request, result, marks, foundOnServer);
    } catch (const AppError& error) {
        // Remembered with the marks this try wrote: its members may be
        // suspended or out of the group by the time it is asked about again.
        if (!request.marque.isEmpty() && ServerErrorText::SaysMaybeRecorded(error.message()))
            UnsettledSaves::Remember(request.marque, {}, marks);
        throw;
    }
    return result;
}

QString GroupReceiptMark(const QString& marque, const QString& matricule)
{
    // As a receipt's provisional number: '~' and 16 hexadecimal digits, the
    // same for the same work and member, another for any other.
    const QByteArray digest = QCryptographicHash::hash((marque + QLatin1Char('|') + matricule).toUtf8(),
                                                       QCryptographicHash::Sha1);
    return QLatin1Char('~') + QString::fromLatin1(digest.left(8).toHex());
}

std::optional<QStringList> GroupPaymentFound(const QStringList& marks)
{
    // One transaction: the server holds every receipt of the group, or none.
    const QHash<QString, QString> found = LostReplyOutcome::ReceiptsMarked(marks);
    if (found.isEmpty())
        return std::nullopt;
    QStringList numeros;
    for (const QString& mark : marks) {
        if (found.contains(mark))
            numeros.append(found.value(mark));
    }
    return numeros;
}
