/*
 * Reads the year's payment tables and returns each inconsistency found as one French message,
 * changing nothing. Run calls the checks in a fixed order, each appending to the same list, so the
 * messages come grouped by check. The checks cover receipt numbering, each valid receipt against
 * its allocation rows and fee lines, overpaid instalments, the per-instalment paid summary against
 * the payment rows, and each student's paid amount and good-standing flag. The totals printed on
 * receipts are checked only when a fee list is given. Each check issues its own statements through
 * YearStatements::run, and checkReceipts calls checkExcess once for each receipt that allots less
 * than its amount.
 */
#include "fees/payments/engine/PaymentLedgerAudit.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "data/entities/UniteCEleve.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/payments/engine/BalanceSummary.h"
#include "platform/sql/AppError.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using YearStatements::run;

// Formats cents the way the messages show amounts, through the general number text of the whole
// amount.
QString amount(Cents cents)
{
    return GeneralNumberText(FromCents(cents));
}

} // namespace

// A blank or whitespace-only fee list skips checkRecordedTotals. Every other check always runs,
// and an empty result means every check passed.
QStringList PaymentLedgerAudit::Run(const QString& annee, const QString& listeIdFraisCommune)
{
    QStringList problems;
    checkNumbering(annee, problems);
    checkReceipts(problems);
    checkInstalments(problems);
    checkPaidPerInstalment(problems);
    checkStudents(annee, problems);
    if (!listeIdFraisCommune.trimmed().isEmpty())
        checkRecordedTotals(listeIdFraisCommune, problems);
    return problems;
}

void PaymentLedgerAudit::checkNumbering(const QString& annee, QStringList& problems)
{
    // A receipt number must be exactly five digits, a slash and the two characters of annee at
    // index 7 and 8, escaped so they match literally. When annee has no character at index 7, mid
    // gives an empty text and only "NNNNN/" matches.
    const QRegularExpression format(QStringLiteral("^([0-9]{5})/") + QRegularExpression::escape(annee.mid(7, 2))
                                    + QLatin1Char('$'));
    // Every receipt is read, cancelled ones too, since cancelling keeps a receipt's number. Text
    // order is sequence order here because well-formed numbers start with a fixed five-digit
    // field.
    const SqlResult receipts = run(QStringLiteral("SELECT numero FROM recu ORDER BY numero"));
    // Traced: 00001, 00002, 00002, 00004 gives "répété" at the second 00002 (2 below the expected
    // 3) and "manquants" at 00004 (4 above 3), after which 5 is expected.
    int expected = 1;
    for (const QVariant& value : receipts.column("numero")) {
        const QString numero = value.toString();
        const QRegularExpressionMatch match = format.match(numero);
        if (!match.hasMatch()) {
            problems.append(QStringLiteral("Numéro de reçu mal formé : %1").arg(numero));
            // A malformed number leaves expected unchanged, so it cannot hide or cause a gap
            // message.
            continue;
        }
        const int sequence = match.captured(1).toInt();
        if (sequence < expected)
            problems.append(QStringLiteral("Numéro de reçu répété : %1").arg(numero));
        else if (sequence > expected)
            problems.append(QStringLiteral("Numéros de reçu manquants avant %1").arg(numero));
        expected = sequence + 1;
    }
}

void PaymentLedgerAudit::checkReceipts(QStringList& problems)
{
    // Only valid receipts are read. COALESCE makes a receipt without allocation rows or fee lines
    // count 0 on that side rather than NULL.
    const SqlResult receipts = run(QStringLiteral(
        "SELECT R.numero, R.mat_eleve, R.montant_du_versement, "
        "(SELECT COALESCE(SUM(V.montant), 0) FROM versement V WHERE V.numero_recu = R.numero) AS alloue, "
        "(SELECT COALESCE(SUM(RF.montant_du_versement), 0) FROM recu_frais RF "
        " WHERE RF.numero_recu = R.numero) AS lignes "
        "FROM recu R WHERE R.etat = 'V' ORDER BY R.numero"));
    for (int row = 0; row < receipts.size(); ++row) {
        const QString numero = receipts.text(row, "numero");
        const Cents montant = CentsOf(receipts.value(row, "montant_du_versement"));
        const Cents alloue = CentsOf(receipts.value(row, "alloue"));
        const Cents lignes = CentsOf(receipts.value(row, "lignes"));
        // This check and the next one are independent, so a receipt can get two messages.
        if (alloue != lignes)
            problems.append(QStringLiteral("Reçu %1 : les tranches ont reçu %2 mais les lignes de frais %3")
                                .arg(numero, amount(alloue), amount(lignes)));
        if (alloue > montant)
            problems.append(QStringLiteral("Reçu %1 : %2 réparti pour un versement de %3")
                                .arg(numero, amount(alloue), amount(montant)));
        else if (alloue < montant)
            checkExcess(numero, receipts.text(row, "mat_eleve"), problems);
    }
}

// Looks for a valid instalment row of the receipt's student, of a fee the receipt has a line for,
// that still owes more than the valid receipts numbered up to this one paid on it. The "<="
// compares numbers as text, which follows their sequence. Any such row means money went unallotted
// while it could have been allotted.
void PaymentLedgerAudit::checkExcess(const QString& numero, const QString& matricule, QStringList& problems)
{
    // Receipts are numbered in the order they were saved, so "this one and the
    // earlier valid ones" is what the payment saw and added to.
    const SqlResult open = run(
        QStringLiteral(
            "SELECT TE.id FROM tranche_eleve TE INNER JOIN tranche T ON T.id = TE.id_tranche "
            "WHERE TE.mat_eleve = ? AND TE.etat = 'V' AND T.id_frais IN "
            " (SELECT FN.id_frais FROM recu_frais RF INNER JOIN frais_niveau FN ON FN.id = RF.id_frais_niveau "
            "  WHERE RF.numero_recu = ?) "
            "AND TE.montant > (SELECT COALESCE(SUM(V.montant), 0) FROM versement V "
            " INNER JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V' AND R.numero <= ? "
            " WHERE V.id_tranche_eleve = TE.id)"),
        {matricule, numero, numero});
    if (!open.isEmpty())
        problems.append(
            QStringLiteral("Reçu %1 : un excédent non réparti alors que des tranches restaient ouvertes").arg(numero));
}

// The inner joins leave out instalment rows that no valid receipt paid. Only rows paid above what
// they owe are reported.
void PaymentLedgerAudit::checkInstalments(QStringList& problems)
{
    const SqlResult instalments = run(QStringLiteral(
        "SELECT TE.id, TE.montant, SUM(V.montant) AS paye FROM tranche_eleve TE "
        "INNER JOIN versement V ON V.id_tranche_eleve = TE.id "
        "INNER JOIN recu R ON R.numero = V.numero_recu AND R.etat = 'V' "
        "GROUP BY TE.id, TE.montant ORDER BY TE.id"));
    for (int row = 0; row < instalments.size(); ++row) {
        const Cents montant = CentsOf(instalments.value(row, "montant"));
        const Cents paye = CentsOf(instalments.value(row, "paye"));
        if (paye > montant)
            problems.append(QStringLiteral("Tranche d'élève %1 : %2 payé pour %3 dû")
                                .arg(instalments.text(row, "id"), amount(paye), amount(montant)));
    }
}

// Compares the stored cumulative table verse_tranche_eleve with the same totals recomputed from
// payment rows by PaidPerRowFromRows. A row known to only one side counts 0 on the other, so it
// shows once its stored or computed amounts are not zero. Only differing rows come back.
void PaymentLedgerAudit::checkPaidPerInstalment(QStringList& problems)
{
    // Every instalment row id either side knows, those of payment rows whose
    // instalment row is gone included.
    const SqlResult rows = run(QStringLiteral("SELECT K.id, COALESCE(VT.verse, 0) AS cumul, "
                                    "COALESCE(VT.verse_par_lui, 0) AS cumul_lui, COALESCE(P.verse, 0) AS verse, "
                                    "COALESCE(P.verse_par_lui, 0) AS verse_lui "
                                    "FROM (SELECT id_tranche_eleve AS id FROM verse_tranche_eleve "
                                    "      UNION SELECT id_tranche_eleve FROM versement) K "
                                    "LEFT JOIN verse_tranche_eleve VT ON VT.id_tranche_eleve = K.id "
                                    "LEFT JOIN (")
                     + BalanceSummary::PaidPerRowFromRows()
                     + QStringLiteral(") P ON P.id_tranche_eleve = K.id "
                                      "WHERE COALESCE(VT.verse, 0) <> COALESCE(P.verse, 0) "
                                      "OR COALESCE(VT.verse_par_lui, 0) <> COALESCE(P.verse_par_lui, 0) "
                                      "ORDER BY K.id"));
    for (int row = 0; row < rows.size(); ++row)
        problems.append(QStringLiteral("Tranche d'élève %1 : %2 versé (%3 par ses reçus) selon le cumul, "
                                       "%4 (%5) selon les versements")
                            .arg(rows.text(row, "id"), amount(CentsOf(rows.value(row, "cumul"))),
                                 amount(CentsOf(rows.value(row, "cumul_lui"))),
                                 amount(CentsOf(rows.value(row, "verse"))),
                                 amount(CentsOf(rows.value(row, "verse_lui")))));
}

// Each student's montant_verse must equal the sum of his valid receipts. His en_regle flag is
// compared as text with "1" or "0" from TCEleve::IsEnRegle, which is asked once per student.
void PaymentLedgerAudit::checkStudents(const QString& annee, QStringList& problems)
{
    const SqlResult students = run(QStringLiteral(
        "SELECT E.mat, E.en_regle, E.montant_verse, "
        "(SELECT COALESCE(SUM(R.montant_du_versement), 0) FROM recu R "
        " WHERE R.mat_eleve = E.mat AND R.etat = 'V') AS recus "
        "FROM eleve E ORDER BY E.mat"));
    for (int row = 0; row < students.size(); ++row) {
        const QString matricule = students.text(row, "mat");
        const Cents verse = CentsOf(students.value(row, "montant_verse"));
        const Cents recus = CentsOf(students.value(row, "recus"));
        if (verse != recus)
            problems.append(QStringLiteral("Élève %1 : montant versé %2, reçus valides %3")
                                .arg(matricule, amount(verse), amount(recus)));
        const QString expected = TCEleve::IsEnRegle(matricule, annee) ? QStringLiteral("1") : QStringLiteral("0");
        if (students.text(row, "en_regle") != expected)
            problems.append(QStringLiteral("Élève %1 : en règle '%2' au lieu de '%3'")
                                .arg(matricule, students.text(row, "en_regle"), expected));
    }
}

void PaymentLedgerAudit::checkRecordedTotals(const QString& listeIdFrais, QStringList& problems)
{
    // The student's earlier receipts are those numbered before (the numbering
    // follows the order of the saves); a valid receipt's earlier receipts that
    // are cancelled now were cancelled before it was saved. What a receipt
    // was taken for is the listed fees he takes (the engine refuses any
    // other), validly linked to his level: its net is their catalogue
    // amounts, never those of a fee he does not take; its other fees are what
    // he still owed on his rows of the fees outside the list. His fees are
    // read as they are now: a fee given or withdrawn since would show.
    const QList<int> ids = ParseFeeIdList(listeIdFrais);
    // One value list serves the whole statement, so the listed calls must run in the order their
    // placeholders appear in the text.
    QVariantList values;
    // The list's condition, its values appended: one call per statement, so
    // that each list's values follow those written before it.
    const auto listed = [&](const QString& column) {
        return QLatin1Char('(') + FeeIdCondition(column, ids, values) + QLatin1Char(')');
    };
    // The template sums what the student's valid receipts numbered before this one paid. %1 adds a
    // condition on his instalment rows, and %2 picks the fees.
    const QString paidBefore = QStringLiteral(
        "(SELECT COALESCE(SUM(V.montant), 0) FROM versement V "
        " INNER JOIN recu R2 ON R2.numero = V.numero_recu AND R2.etat = 'V' "
        "  AND R2.mat_eleve = R.mat_eleve AND R2.numero < R.numero "
        " INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve AND TE.mat_eleve = R2.mat_eleve %1"
        " INNER JOIN tranche T ON T.id = TE.id_tranche WHERE %2)");
    QString sql = QStringLiteral("SELECT R.numero, R.net_a_payer, R.reduction, R.montant_deja_verse, "
                                 "R.montant_du_versement, R.solde, R.solde_autres_frais, ")
                  + paidBefore.arg(QString(), listed(QStringLiteral("T.id_frais")));
    // The net is the catalogue amounts of the listed fees that he takes through a valid row and
    // that are validly linked to his class's current level.
    sql += QStringLiteral(" AS avant, (SELECT COALESCE(SUM(F.montant), 0) FROM frais F WHERE ")
           + listed(QStringLiteral("F.id"))
           + QStringLiteral(" AND EXISTS (SELECT 1 FROM tranche_eleve TE INNER JOIN tranche T ON T.id = TE.id_tranche "
                            "  WHERE TE.mat_eleve = R.mat_eleve AND TE.etat = 'V' AND T.id_frais = F.id) "
                            " AND EXISTS (SELECT 1 FROM eleve E INNER JOIN classe C ON C.code = E.idclasse "
                            "  INNER JOIN frais_niveau FN ON FN.code_niveau = C.niv AND FN.etat = 'V' "
                            "  WHERE E.mat = R.mat_eleve AND FN.id_frais = F.id)) AS net, "
                            "(SELECT COALESCE(SUM(TE.montant), 0) FROM tranche_eleve TE "
                            " INNER JOIN tranche T ON T.id = TE.id_tranche "
                            " WHERE TE.mat_eleve = R.mat_eleve AND TE.etat = 'V' AND NOT ");
    // What he owes on his valid rows of fees outside the list.
    sql += listed(QStringLiteral("T.id_frais")) + QStringLiteral(") AS autres_dus, ");
    // The second use keeps valid rows only, so it matches "autres_dus", which counts valid rows
    // only.
    sql += paidBefore.arg(QStringLiteral("AND TE.etat = 'V'"), QStringLiteral("NOT ") + listed(QStringLiteral("T.id_frais")))
           + QStringLiteral(" AS autres_payes FROM recu R WHERE R.etat = 'V' ORDER BY R.numero");
    const SqlResult receipts = run(sql, values);
    for (int row = 0; row < receipts.size(); ++row) {
        const QString numero = receipts.text(row, "numero");
        const auto cents = [&](const char* column) { return CentsOf(receipts.value(row, column)); };
        const Cents recorded = cents("montant_deja_verse");
        const Cents before = cents("avant");
        // The printed amount already paid must equal what his earlier valid receipts actually paid
        // on the listed fees.
        if (recorded != before)
            problems.append(QStringLiteral("Reçu %1 : déjà versé %2 imprimé, %3 réellement versé avant lui")
                                .arg(numero, amount(recorded), amount(before)));
        // A negative balance is reported on its own, even when the recomputation below agrees with
        // it.
        if (cents("solde") < 0)
            problems.append(QStringLiteral("Reçu %1 : solde négatif").arg(numero));
        if (cents("net_a_payer") != cents("net"))
            problems.append(QStringLiteral("Reçu %1 : net à payer %2 imprimé, %3 pour les frais que l'élève prend")
                                .arg(numero, amount(cents("net_a_payer")), amount(cents("net"))));
        // For example, a net of 100000, a reduction of 10000, 30000 already paid and a payment of
        // 20000 give an expected balance of 40000.
        const Cents solde = cents("net_a_payer") - cents("reduction") - recorded - cents("montant_du_versement");
        if (cents("solde") != solde)
            problems.append(QStringLiteral("Reçu %1 : solde %2 imprimé, %3 selon ses montants")
                                .arg(numero, amount(cents("solde")), amount(solde)));
        // This is clamped at zero. With 5000 owed on other fees and 7000 paid earlier on them, the
        // receipt should print 0.
        const Cents autres = std::max<Cents>(0, cents("autres_dus") - cents("autres_payes"));
        if (cents("solde_autres_frais") != autres)
            problems.append(QStringLiteral("Reçu %1 : autres frais dus %2 imprimés, %3 dus alors")
                                .arg(numero, amount(cents("solde_autres_frais")), amount(autres)));
    }
}
