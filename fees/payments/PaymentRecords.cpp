/*
 * Numbers receipts and writes a receipt, its fee lines and its instalment payments into the year
 * database. A number is five zero-padded digits, a slash and two characters of the year code. It
 * comes from a one-row counter whose row lock makes cashiers wait until the transaction ends, and
 * the highest stored receipt also counts. WriteReceipt needs an open transaction. A payment writes
 * the receipt through SaveRecu, then its bank reference, fee lines and instalment payments under
 * the same number.
 */
#include "fees/payments/PaymentRecords.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolYear.h"
#include "data/UniteCBanque.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"
#include "platform/sql/AppError.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <algorithm>

using PaymentErrors::Prefixed;

namespace {

// Five digits: a year database holds at most this many receipts.
constexpr int highestSequence = 99999;

SqlRunner year()
{
    return KVDataModule->Year();
}

// The 8th and 9th characters of the year code.
QString yearDigits(const QString& annee)
{
    // A code that IsSchoolYearCode refuses stops numbering before any lock is taken.
    if (!IsSchoolYearCode(annee))
        throw AppError(QStringLiteral("Vous devez passer l'annéée scolaire."));
    return annee.mid(7, 2);
}

// The integer of a receipt number's first five characters.
int sequenceOf(const QString& numero)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{5}$"));
    const QString head = numero.left(5);
    // A number starting 00042 gives 42; a head that is not exactly five digits raises an error
    // naming it.
    if (!digits.match(head).hasMatch())
        throw AppError(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(head));
    return head.toInt();
}

QString receiptNumber(int sequence, const QString& yy)
{
    // Sequence 42 gives 00042, a slash, then yy. The callers' limit keeps the sequence at five
    // digits.
    return QStringLiteral("%1/%2").arg(sequence, 5, 10, QLatin1Char('0')).arg(yy);
}

// Takes the numbering lock: an exclusive lock on the counter row (created when
// missing) held until the transaction ends; returns the last number it holds.
int lockCounter()
{
    // A missing row starts at 0, so the first number given is 1. The SELECT then reads the value
    // under the lock.
    year().run(QStringLiteral("INSERT INTO compteur_recu (id, dernier_numero) VALUES (1, 0) "
                              "ON DUPLICATE KEY UPDATE dernier_numero = dernier_numero"),
               QVariantList{});
    return year()
        .run(QStringLiteral("SELECT dernier_numero FROM compteur_recu WHERE id = 1"))
        .value("dernier_numero")
        .toInt();
}

// Runs one multi-row INSERT: the head, then one placeholder tuple per row.
void insertRows(const QString& head, int columns, const QList<QVariantList>& rows)
{
    // Each row must hold exactly columns values, in the column order of head.
    year().insertRows(head, QLatin1Char('(') + Placeholders(columns) + QLatin1Char(')'), rows);
}

// Numbers a receipt and reads the clock for it. The counter row is moved on
// first: that takes the numbering lock, which every other cashier then waits
// for until we commit. The highest receipt held still counts, as in NumPens,
// and the clock is read after the lock, in the same statement.
WrittenReceipt takeNumber(const QString& annee)
{
    const QString yy = yearDigits(annee);
    const SqlResult moved =
        year().run(QStringLiteral("UPDATE compteur_recu SET dernier_numero = dernier_numero + 1 WHERE id = 1"));
    // No row moved means the counter row is missing. The upsert creates it at 1, or increments it
    // if another transaction inserted it meanwhile.
    if (moved.rowsAffected < 1)
        year().run(QStringLiteral("INSERT INTO compteur_recu (id, dernier_numero) VALUES (1, 1) "
                                  "ON DUPLICATE KEY UPDATE dernier_numero = dernier_numero + 1"));
    // plus_haut sorts numbers as text, which matches numeric order because the first five
    // characters are zero-padded digits.
    const SqlResult state = year().run(
        QStringLiteral("SELECT C.dernier_numero, "
                       "(SELECT R.NUMERO FROM RECU R ORDER BY R.NUMERO desc LIMIT 1) AS plus_haut, "
                       "NOW() AS maintenant FROM compteur_recu C WHERE C.id = 1"));
    const int counter = state.value("dernier_numero").toInt();
    const QString highest = state.text("plus_haut");
    // counter - 1 is the last number before this call's increment. A counter moved from 41 to 42
    // with highest receipt 00045 gives number 00046. With highest 00040 it gives 00042.
    const int last = std::max(counter - 1, highest.isEmpty() ? 0 : sequenceOf(highest));
    // The limit leaves 99999 as the last number that can be given.
    if (last >= highestSequence)
        throw AppError(QStringLiteral("Le nombre maximal de reçus de l'année (99999) est atteint."));
    // The counter missed receipts written without it: it catches up.
    if (last + 1 != counter)
        year().run(QStringLiteral("UPDATE compteur_recu SET dernier_numero = ? WHERE id = 1"), {last + 1});
    return {receiptNumber(last + 1, yy), state.value("maintenant").toDateTime()};
}

} // namespace

QString NumPens(const QString& annee)
{
    return Prefixed(PaymentErrors::Cancelled, [&] {
        // Here the counter is locked but never moved, so its value is used without subtracting 1.
        // Counter 41 with highest receipt 00045 gives 00046, and the counter stays 41.
        const QString yy = yearDigits(annee);
        const int counted = lockCounter();
        const SqlResult highest =
            year().run(QStringLiteral("SELECT NUMERO FROM RECU ORDER BY NUMERO desc LIMIT 1"));
        const QString numero = highest.text("NUMERO");
        // A receipt deleted with its student must not give its number again:
        // the counter remembers it, the receipts remember what the counter
        // may have missed.
        const int last = std::max(counted, numero.isEmpty() ? 0 : sequenceOf(numero));
        if (last >= highestSequence)
            throw AppError(QStringLiteral("Le nombre maximal de reçus de l'année (99999) est atteint."));
        return receiptNumber(last + 1, yy);
    });
}

QDateTime getDateTimeLastSavedPayment(const QString& Login)
{
    return Prefixed(PaymentErrors::Cancelled, [&] {
        const SqlResult latest = year().run(
            QStringLiteral("SELECT date, heure FROM RECU  WHERE login_utilisateur = ? "
                           "ORDER BY date desc, heure desc, NUMERO desc LIMIT 1"),
            {Login});
        // A login with no receipt gets a time 120 hours before the server's, far outside a
        // ten-second window.
        if (latest.isEmpty())
            return GetServerDateTime().addSecs(-120 * 3600);
        // Receipts store their time to the minute, so the rebuilt time has zero seconds.
        return QDateTime(latest.value("date").toDate(), latest.value("heure").toTime());
    });
}

QString SaveRecu(const QString& Matricule, const QString& Login, double NetAPayer, double Reduction,
                 double DejaVerse, double Montant, const QString& annee)
{
    // Bank fields are left unset, so the receipt is written without bank or reference. The
    // recorder sets them afterwards through UpdateReferenceBanqueRecu.
    ReceiptToWrite recu;
    recu.matricule = Matricule;
    recu.login = Login;
    recu.annee = annee;
    recu.netAPayer = NetAPayer;
    recu.reduction = Reduction;
    recu.dejaVerse = DejaVerse;
    recu.montant = Montant;
    return WriteReceipt(recu).numero;
}

WrittenReceipt WriteReceipt(const ReceiptToWrite& recu)
{
    return Prefixed(PaymentErrors::Failed, [&] {
        // Outside a transaction the numbering lock would end with the statement.
        if (!KVDataModule->InTransaction())
            throw AppError(QStringLiteral("Un reçu ne s'enregistre que dans une transaction."));
        // Number and timestamp come together from takeNumber, wrapped with the cancellation
        // message instead of the failure one.
        const WrittenReceipt written = Prefixed(PaymentErrors::Cancelled, [&] { return takeNumber(recu.annee); });
        const QDateTime& now = written.horodatage;
        // Net 500.00, already paid 100.00, 150.00 paid now and reduction 50.00 give a balance of
        // 200.00.
        const Cents solde =
            ToCents(recu.netAPayer) - ToCents(recu.dejaVerse) - ToCents(recu.montant) - ToCents(recu.reduction);
        // Bank columns are filled only for a non-null, valid bank id; otherwise both bind as typed
        // NULLs. A blank reference falls back to the receipt number.
        const bool withBank = !recu.idBanque.isNull() && recu.idBanque.isValid();
        const QString reference = recu.referenceBanque.trimmed().isEmpty() ? written.numero : recu.referenceBanque;
        // Amounts are rounded to cents before binding, and HEURE drops seconds.
        year().run(
            QStringLiteral("INSERT INTO RECU (NUMERO, NET_A_PAYER, MONTANT_DU_VERSEMENT, MONTANT_DEJA_VERSE, "
                           "SOLDE, MAT_ELEVE, DATE, HEURE, LOGIN_UTILISATEUR, REDUCTION, NUMERO_QUITANCIER, "
                           "ID_BANQUE) "
                           "VALUES (:NUMERO, :NET_A_PAYER, :MONTANT_DU_VERSEMENT, :MONTANT_DEJA_VERSE, "
                           ":SOLDE, :MAT_ELEVE, :DATE, :HEURE, :LOGIN_UTILISATEUR, :REDUCTION, "
                           ":NUMERO_QUITANCIER, :ID_BANQUE)"),
            QVariantMap{
                {QStringLiteral("NUMERO"), written.numero},
                {QStringLiteral("NET_A_PAYER"), FromCents(ToCents(recu.netAPayer))},
                {QStringLiteral("MONTANT_DU_VERSEMENT"), FromCents(ToCents(recu.montant))},
                {QStringLiteral("MONTANT_DEJA_VERSE"), FromCents(ToCents(recu.dejaVerse))},
                {QStringLiteral("SOLDE"), FromCents(solde)},
                {QStringLiteral("MAT_ELEVE"), recu.matricule},
                {QStringLiteral("DATE"), now.date()},
                {QStringLiteral("HEURE"), QTime(now.time().hour(), now.time().minute())},
                {QStringLiteral("LOGIN_UTILISATEUR"), recu.login},
                {QStringLiteral("REDUCTION"), FromCents(ToCents(recu.reduction))},
                {QStringLiteral("NUMERO_QUITANCIER"),
                 withBank ? QVariant(reference) : QVariant(QMetaType::fromType<QString>())},
                {QStringLiteral("ID_BANQUE"), withBank ? recu.idBanque : QVariant(QMetaType::fromType<int>())},
            });
        return written;
    });
}

void SaveRecuFrais(const QList<TCRecu_Frais>& lignes)
{
    Prefixed(PaymentErrors::Failed, [&] {
        QList<QVariantList> rows;
        // Amounts are rounded to cents, and the values follow the six INSERT columns in order.
        for (const TCRecu_Frais& ligne : lignes)
            rows.append({ligne.GetNumero_Recu(), ligne.GetId_Frais_Niveau(),
                         FromCents(ToCents(ligne.GetReduction())),
                         FromCents(ToCents(ligne.GetMontant_Deja_Verse())),
                         FromCents(ToCents(ligne.GetMontant_Du_Versement())),
                         FromCents(ToCents(ligne.GetSolde()))});
        insertRows(QStringLiteral("INSERT INTO RECU_FRAIS (NUMERO_RECU, ID_FRAIS_NIVEAU, REDUCTION, "
                                  "MONTANT_DEJA_VERSE, MONTANT_DU_VERSEMENT, SOLDE) VALUES "),
                   6, rows);
    });
}

void SaveVersements(const QList<TCVersement>& versements)
{
    Prefixed(PaymentErrors::Failed, [&] {
        QList<QVariantList> rows;
        // Values follow the INSERT columns: receipt number, amount rounded to cents, then
        // instalment row id.
        for (const TCVersement& versement : versements)
            rows.append({versement.GetNumero_Recu(), FromCents(ToCents(versement.GetMontant())),
                         versement.GetId_Tranche_Eleve()});
        insertRows(QStringLiteral("INSERT INTO Versement (NUMERO_RECU, MONTANT, ID_TRANCHE_ELEVE) VALUES "),
                   3, rows);
    });
}

void UpdateReferenceBanqueRecu(const QString& NumeroRecu, const QString& NumeroQuitancier,
                               const TCBanque* Banque)
{
    Prefixed(PaymentErrors::Failed, [&] {
        // A blank reference or receipt number, or a null bank, raises an error before any update.
        if (NumeroQuitancier.trimmed().isEmpty() || !Banque || NumeroRecu.trimmed().isEmpty())
            throw AppError(QStringLiteral("Une erreur est survenue :Banque ou numéro de référence ou "
                                          "numéro de reçu non défini"));
        year().run(QStringLiteral("UPDATE RECU SET numero_quitancier = ?, id_banque = ? WHERE numero = ?"),
                   {NumeroQuitancier, Banque->GetID(), NumeroRecu});
    });
}
