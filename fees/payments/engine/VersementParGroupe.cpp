#include "fees/payments/engine/VersementParGroupe.h"

#include "data/KVDataModuleU.h"
#include "data/entities/UniteCFrais.h"
#include "fees/accounts/FeeIdList.h"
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
        member.listeIdFrais = TCFrais::ListeFraisToListeStringId(TCFrais::GetFraisToPay(login, member.mat));
        if (member.listeIdFrais.trimmed().isEmpty())
            continue;
        member.nom = rows.text(row, QStringLiteral("nom"));
        member.pnom = rows.text(row, QStringLiteral("pnom"));
        member.codeClasse = rows.text(row, QStringLiteral("code_classe"));
        member.codeNiveau = rows.text(row, QStringLiteral("code_niv"));
        member.feesShown = FeesAsShown::Read(member.mat, ParseFeeIdList(member.listeIdFrais));
        member.totals = PaymentEntryRules::LoadTotals(member.codeNiveau, member.mat, member.listeIdFrais);
        group.members.append(member);
    }
    return group;
}

namespace {

// Under the students' locks: what each owes now, whatever was paid for him
// since the form read it.
QList<Cents> balancesUnderLock(const QList<GroupMember>& members)
{
    QList<Cents> balances;
    for (const GroupMember& member : members)
        balances.append(
            PaymentEntryRules::LoadTotals(member.codeNiveau, member.mat, member.listeIdFrais).resteAVerser());
    return balances;
}

// Under the students' locks: each member's fees as the form showed them,
// or nothing is recorded for the group.
void requireFeesAsShown(const QList<GroupMember>& members)
{
    for (const GroupMember& member : members) {
        const QStringList changed =
            member.feesShown.ChangedIn(FeesAsShown::Read(member.mat, ParseFeeIdList(member.listeIdFrais)));
        if (!changed.isEmpty())
            throw AppError(FeesAsShown::ChangedMeanwhile(changed, member.nom + QLatin1Char(' ') + member.pnom));
    }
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
    return request;
}

int runGroupPayment(const GroupPaymentRequest& request, const QStringList& matricules, GroupPaymentResult& result,
                    QStringList& marks, const std::function<bool()>& foundOnServer)
{
    return RunPaymentTransaction([&] {
        marks.clear();
        result.numeros.clear();
        result.recorded = QList<Cents>(request.members.size(), 0);
        // Every student first, in matricule order: whoever pays for one of
        // them now waits until the whole group is recorded. Each is still a
        // member: one taken out of the group at another desk pays nothing here.
        LockGroupMemberRows(matricules, request.idGroupe);
        requireFeesAsShown(request.members);
        const QList<Cents> balances = balancesUnderLock(request.members);
        if (request.montant > positiveSum(balances))
            throw AppError(PaymentEntryRules::MontantTropEleve);
        SpreadGroupPayment(balances, request.montant, request.mode, [&](int index, Cents share) {
            const PaymentReceipt receipt = RecordPayment(memberRequest(request, request.members[index], share));
            if (receipt.outcome == PaymentReceipt::Outcome::FeesChanged)
                throw AppError(receipt.refusal);
            if (receipt.outcome != PaymentReceipt::Outcome::Recorded)
                return Cents(0);
            result.numeros.append(receipt.numero);
            marks.append(receipt.marque);
            result.recorded[index] = share;
            return share;
        });
        return !result.numeros.isEmpty();
    }, {foundOnServer, QStringLiteral("Avant de refaire le versement, vérifiez dans Scolarité > Versement > "
                                      "Consulter si des reçus ont été enregistrés pour les élèves du groupe."),
        // The group is committed once its work has returned with receipts.
        [&] { return marks.isEmpty(); }});
}

} // namespace

GroupPaymentResult RecordGroupPayment(const GroupPaymentRequest& request)
{
    if (request.montant <= 0)
        throw AppError(PaymentEntryRules::VersementNul);
    QStringList matricules;
    for (const GroupMember& member : request.members)
        matricules.append(member.mat);

    GroupPaymentResult result;
    QStringList marks;  // of the receipts written, in the group's order
    const auto foundOnServer = [&] {
        // One transaction: the server holds every receipt of the group, or none.
        const QHash<QString, QString> found = LostReplyOutcome::ReceiptsMarked(marks);
        if (found.isEmpty())
            return false;
        result.numeros.clear();
        for (const QString& mark : marks)
            result.numeros.append(found.value(mark));
        result.foundAfterLostReply = true;
        return true;
    };
    try {
        result.retries = runGroupPayment(request, matricules, result, marks, foundOnServer);
    } catch (const AppError& error) {
        if (!request.marque.isEmpty() && ServerErrorText::SaysMaybeRecorded(error.message()))
            UnsettledSaves::Remember(request.marque, {});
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

std::optional<QStringList> GroupPaymentFound(const QString& marque, const QList<GroupMember>& members)
{
    QStringList marks;
    for (const GroupMember& member : members)
        marks.append(GroupReceiptMark(marque, member.mat));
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
