#include "fees/payments/engine/PaymentRecords.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolYear.h"
#include "data/JournalWriter.h"
#include "data/UndatedJournalRow.h"
#include "data/entities/UniteCBanque.h"
#include "data/writes/DuplicateKey.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"
#include "fees/accounts/StudentStanding.h"
#include "platform/sql/AppError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringList>
#include <QTime>

#include <functional>

using PaymentErrors::Prefixed;

namespace {

// The server's number for an error a routine raised itself.
constexpr int signalled = 1644;


// What a receipt number written before the numbering starts with: it sorts
// after every real number (NNNNN/YY).
const QString provisionalMark = QStringLiteral("~");

SqlRunner year()
{
    return KVDataModule->Year();
}

// A receipt is written and numbered only inside a transaction: outside, the
// numbering lock would end with the statement.
void requireTransaction()
{
    if (!KVDataModule->InTransaction())
        throw AppError(QStringLiteral("Un reçu ne s'enregistre que dans une transaction."));
}

// The 8th and 9th characters of the year code.
QString yearDigits(const QString& annee)
{
    if (!IsSchoolYearCode(annee))
        throw AppError(QStringLiteral("Vous devez passer l'annéée scolaire."));
    return annee.mid(7, 2);
}

QString receiptNumber(int sequence, const QString& yy)
{
    return QStringLiteral("%1/%2").arg(sequence, 5, 10, QLatin1Char('0')).arg(yy);
}

// Runs a statement that writes a receipt's number (recu has one unique key,
// its number): a duplicate is that number given meanwhile elsewhere, and is
// told as such.
[[noreturn]] void throwNumberTaken(const QString& numero, const AppError& error)
{
    // Its own sentence names the number: the key's refusal would name it twice.
    throw AppError(MoneyConflicts::ReceiptNumberTaken(numero), error.serverCode());
}

// The sequence the last numbering of this session took (the counter hands it
// back through LAST_INSERT_ID, which stays with the session).
int lastSequenceTaken()
{
    return year().run(QStringLiteral("SELECT LAST_INSERT_ID() AS sequence")).value("sequence").toInt();
}

// Calls a routine of the year database.
SqlResult callProcedure(const QString& procedure, const QVariantList& values)
{
    return year().run(QStringLiteral("CALL %1(%2)").arg(procedure, Placeholders(int(values.size()))), values);
}

// Calls one of the year database's numbering procedures (the values of its
// parameters but the last, which hands the sequence back with the call's
// reply). Returns the sequence given.
int callNumbering(const QString& procedure, const QString& yy, QVariantList values)
{
    values.append(QVariant(QMetaType::fromType<int>()));
    SqlResult called;
    try {
        called = callProcedure(procedure, values);
    } catch (const AppError& error) {
        if (IsDuplicateKey(error))
            throwNumberTaken(receiptNumber(lastSequenceTaken(), yy), error);
        // The year's last number given: the procedure says so in our words.
        if (error.serverCode() == signalled)
            throw AppError(PaymentErrors::Cancelled + error.message(), error.serverCode());
        throw;
    }
    return called.isEmpty() ? lastSequenceTaken() : called.value(0, 0).toInt();
}

bool hasJournalRow(const UnnumberedRows& rows)
{
    return rows.journalRow.isValid() && !rows.journalRow.isNull();
}

// The year's two digits of a receipt about to be numbered, which it is only
// inside a transaction.
QString numberingDigits(const QString& annee)
{
    requireTransaction();
    return Prefixed(PaymentErrors::Cancelled, [&] { return yearDigits(annee); });
}

// What the procedure that ends a single payment takes of its completion,
// last before the sequence it hands back: his standing, his paid total's
// change, and the journal row's login, text, workstation, operation and domain.
QVariantList completionValues(const ReceiptCompletion& completion)
{
    return {completion.enRegle ? QStringLiteral("1") : QStringLiteral("0"), FromCents(completion.montantVerseChange),
            completion.login, completion.libelle, JournalWriter::Workstation(), completion.operation,
            completion.domaine};
}

// Calls one of the year database's procedures that end a payment, given the
// values of its parameters for the year's digits: it writes, numbers and
// commits in one call, the commit releasing the numbering lock on the server
// before the reply travels back, and the data module's transaction is then
// over. Returns the numbers of the receipts it numbered (count of them, which
// follow each other up to the sequence it hands back).
QStringList commitOnServer(const QString& annee, const QString& procedure,
                           const std::function<QVariantList(const QString& yy)>& values, int count = 1)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        const QString yy = numberingDigits(annee);
        const int last = callNumbering(procedure, yy, values(yy));
        KVDataModule->NoteCommittedByServer();
        QStringList numeros;
        for (int sequence = last - count + 1; sequence <= last; ++sequence)
            numeros.append(receiptNumber(sequence, yy));
        return numeros;
    });
}

// The student's standing and the journal row of a receipt written under its
// provisional number, inside the caller's transaction.
UnnumberedRows completeUnnumbered(UnnumberedRows rows, const ReceiptCompletion& completion)
{
    SetStudentStanding(completion.matricule, completion.enRegle, completion.montantVerseChange);
    rows.journalRow = AppendUndatedJournalRow(completion.login, completion.libelle, completion.operation,
                                              completion.domaine);
    return rows;
}

// The receipt's columns under its provisional number, in the order
// ecrire_recu takes them: number, net, amount, paid
// already, balance, balance on the other fees, reduction, student, login,
// reference, bank.
QVariantList receiptValues(const ReceiptToWrite& recu, const QString& provisional)
{
    const Cents solde =
        ToCents(recu.netAPayer) - ToCents(recu.dejaVerse) - ToCents(recu.montant) - ToCents(recu.reduction);
    const bool withBank = !recu.idBanque.isNull() && recu.idBanque.isValid();
    // Without a reference, the receipt's own number, given with it.
    const QString reference = recu.referenceBanque.trimmed().isEmpty() ? provisional : recu.referenceBanque;
    return {provisional, FromCents(ToCents(recu.netAPayer)), FromCents(ToCents(recu.montant)),
            FromCents(ToCents(recu.dejaVerse)), FromCents(solde), FromCents(ToCents(recu.soldeAutresFrais)),
            FromCents(ToCents(recu.reduction)),
            recu.matricule, recu.login,
            withBank ? QVariant(reference) : QVariant(QMetaType::fromType<QString>()),
            withBank ? recu.idBanque : QVariant(QMetaType::fromType<int>())};
}

// An amount as the procedure reads it from its JSON: decimal text, exact.
QString amountText(double amount)
{
    return QString::number(FromCents(ToCents(amount)), 'f', 2);
}

// The fee lines and payment rows as ecrire_recu reads them: a JSON
// array of arrays, in the columns' order, amounts as text.
QString linesJson(const QList<TCRecu_Frais>& lignes)
{
    QJsonArray rows;
    for (const TCRecu_Frais& ligne : lignes)
        rows.append(QJsonArray{ligne.GetId_Frais_Niveau(), amountText(ligne.GetReduction()),
                               amountText(ligne.GetMontant_Deja_Verse()), amountText(ligne.GetMontant_Du_Versement()),
                               amountText(ligne.GetSolde())});
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

QString paymentRowsJson(const QList<TCVersement>& versements)
{
    QJsonArray rows;
    for (const TCVersement& versement : versements)
        rows.append(QJsonArray{versement.GetId_Tranche_Eleve(), amountText(versement.GetMontant())});
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

} // namespace

QDateTime getDateTimeLastSavedPayment(const QString& Login)
{
    return Prefixed(PaymentErrors::Cancelled, [&] {
        const SqlResult latest = year().run(
            QStringLiteral("SELECT date, heure FROM RECU  WHERE login_utilisateur = ? "
                           "ORDER BY date desc, heure desc, NUMERO desc LIMIT 1"),
            {Login});
        if (latest.isEmpty())
            return GetServerDateTime().addSecs(-120 * 3600);
        return QDateTime(latest.value("date").toDate(), latest.value("heure").toTime());
    });
}

QString ProvisionalReceiptNumber()
{
    return provisionalMark
           + QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

void WriteUnnumberedReceipt(const ReceiptToWrite& recu, const QString& provisional,
                            const QList<TCRecu_Frais>& lignes, const QList<TCVersement>& versements)
{
    Prefixed(PaymentErrors::Failed, [&] {
        requireTransaction();
        callProcedure(QStringLiteral("ecrire_recu"),
                      receiptValues(recu, provisional) << linesJson(lignes) << paymentRowsJson(versements));
    });
}

QString WriteAndCompleteReceipt(const ReceiptToWrite& recu, const QString& provisional,
                                const QList<TCRecu_Frais>& lignes, const QList<TCVersement>& versements,
                                const ReceiptCompletion& completion)
{
    return commitOnServer(recu.annee, QStringLiteral("enregistrer_paiement"), [&](const QString& yy) {
        return receiptValues(recu, provisional) + QVariantList{linesJson(lignes), paymentRowsJson(versements), yy}
               + completionValues(completion);
    }).constFirst();
}

UnnumberedRows WriteUnnumberedPayment(const ReceiptToWrite& recu, const QString& provisional,
                                      const QList<TCRecu_Frais>& lignes, const QList<TCVersement>& versements,
                                      const ReceiptCompletion& completion)
{
    WriteUnnumberedReceipt(recu, provisional, lignes, versements);
    return completeUnnumbered({int(lignes.size()), int(versements.size()), {}}, completion);
}

QStringList NumberAndCommitReceipts(const QString& annee, const QList<UnnumberedReceipt>& receipts)
{
    // As valider_recus reads them: [provisional number, lines, payment rows,
    // journal row or null].
    QJsonArray list;
    for (const UnnumberedReceipt& receipt : receipts)
        list.append(QJsonArray{receipt.provisional, receipt.rows.lines, receipt.rows.allocations,
                               hasJournalRow(receipt.rows) ? QJsonValue(receipt.rows.journalRow.toInt())
                                                           : QJsonValue()});
    const QString json = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    return commitOnServer(
        annee, QStringLiteral("valider_recus"), [&](const QString& yy) { return QVariantList{json, yy}; },
        int(receipts.size()));
}

void UpdateReferenceBanqueRecu(const QString& NumeroRecu, const QString& NumeroQuitancier,
                               const TCBanque* Banque)
{
    Prefixed(PaymentErrors::Failed, [&] {
        if (NumeroQuitancier.trimmed().isEmpty() || !Banque || NumeroRecu.trimmed().isEmpty())
            throw AppError(QStringLiteral("Une erreur est survenue :Banque ou numéro de référence ou "
                                          "numéro de reçu non défini"));
        year().run(QStringLiteral("UPDATE RECU SET numero_quitancier = ?, id_banque = ? WHERE numero = ?"),
                   {NumeroQuitancier, Banque->GetID(), NumeroRecu});
    });
}
