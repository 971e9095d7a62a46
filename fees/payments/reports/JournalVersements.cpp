/*
 * Builds the SQL text and bound values of the payment journal and of the listing by bank, plus
 * their title, total and export layout; nothing here runs a statement. ListQuery assembles the
 * SELECT, the joins, the state and date filter, the shared filters, an optional key range and the
 * order. Each '?' it writes is matched by an append to the values in the same order, so the pieces
 * must be added in sequence. KeyBoundQuery finds where a range of the first sort key ends by
 * reading that key's own table. Used together, the two queries read the journal range by range in
 * its printed order.
 */
#include "fees/payments/reports/JournalVersements.h"

#include "platform/report/ReportMask.h"
#include "platform/sql/SqlResult.h"

#include <algorithm>

namespace JournalVersements {

namespace {

// Two-digit day and month: 1 October 2011 gives 01/10/2011.
QString shortDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The class or level, the user, the students left out: the same filters
// for every variant.
QString filters(const JournalCriteria& c, QVariantList& values)
{
    QString sql;
    // Only students whose exclu flag is the text '0' are kept.
    if (c.ignorerSuspendus)
        sql += QStringLiteral("\nAND E.exclu = '0'");
    if (c.critere == JournalCriteria::Critere::ParClasse) {
        sql += QStringLiteral("\n AND C.code = ?");
        values.append(c.codeClasse);
    } else if (c.critere == JournalCriteria::Critere::ParNiveau) {
        sql += QStringLiteral("\n AND N.code = ?");
        values.append(c.codeNiveau);
    }
    // The login filter applies only to the journal. The bank listing ignores the login and filters
    // on the bank when one is set.
    if (!c.listingBanque && !c.login.isEmpty()) {
        sql += QStringLiteral("\n AND R.login_utilisateur = ?");
        values.append(c.login);
    }
    if (c.listingBanque && c.idBanque) {
        sql += QStringLiteral("\n AND R.id_banque = ?");
        values.append(*c.idBanque);
    }
    return sql;
}

QString order(const JournalCriteria& c)
{
    // Both orders end on date and time, so receipts that tie on the earlier keys still come out in
    // a fixed order.
    return (c.ordreAlphabetique ? QStringLiteral("\nORDER BY P.nom asc, P.pnom asc, R.numero ASC, ")
                                : QStringLiteral("\nORDER BY R.numero ASC, P.nom asc, P.pnom asc, "))
           + QStringLiteral("R.date asc, R.heure asc");
}

// The first sort key's column in the list, and its table and column where
// its own index orders it.
struct SortKey {
    QString listed;
    QString table;
    QString column;
};

// The listed column must be the first ORDER BY key written by order(); otherwise ranges on it
// would not split the printed order into consecutive pieces.
SortKey firstKey(const JournalCriteria& c)
{
    if (c.ordreAlphabetique)
        return {QStringLiteral("P.nom"), QStringLiteral("personne"), QStringLiteral("nom")};
    return {QStringLiteral("R.numero"), QStringLiteral("recu"), QStringLiteral("numero")};
}

// Keys without a value sort first: they belong to the first range.
QString keyRange(const JournalCriteria& c, const JournalKeyRange& range, QVariantList& values)
{
    const QString key = firstKey(c).listed;
    QString sql;
    // Keys strictly after `after` and up to `upTo` included, so two ranges sharing a bound neither
    // lose nor repeat a key.
    if (range.after) {
        sql += QStringLiteral("\n AND ") + key + QStringLiteral(" > ?");
        values.append(*range.after);
    }
    if (range.upTo) {
        // Only a range with no `after` takes NULL keys. With upTo "DUPONT" the first range gets
        // "P.nom <= ? OR P.nom IS NULL"; the next one, after "DUPONT", gets "> ?" and "<= ?",
        // which never match NULL.
        sql += range.after ? QStringLiteral("\n AND ") + key + QStringLiteral(" <= ?")
                           : QStringLiteral("\n AND (") + key + QStringLiteral(" <= ? OR ") + key
                                 + QStringLiteral(" IS NULL)");
        values.append(*range.upTo);
    }
    return sql;
}

// A range of keys is read from its key's table, found by the range on its
// own index: left to itself the server walks every student and then sorts
// the range's rows. The whole list is left to the server's choice.
QString rangeJoins(const JournalCriteria& c, const JournalKeyRange& range)
{
    const QString students = QStringLiteral("INNER JOIN Classe C ON C.code = E.idclasse\n"
                                            "INNER JOIN Niveau N ON N.code = C.niv");
    // With no range, students lead the join and the server chooses the plan.
    if (!range.after && !range.upTo)
        return QStringLiteral("FROM Eleve E INNER JOIN Personne P ON E.mat = P.mat ") + students
               + QStringLiteral(" INNER JOIN Recu R ON R.mat_eleve = E.mat");
    // With a range, the key's own table leads the join: Personne for names here, Recu for numbers
    // below. ListQuery then adds STRAIGHT_JOIN so the server keeps this order.
    if (c.ordreAlphabetique)
        return QStringLiteral("FROM Personne P INNER JOIN Eleve E ON E.mat = P.mat ") + students
               + QStringLiteral(" INNER JOIN Recu R ON R.mat_eleve = E.mat");
    return QStringLiteral("FROM Recu R INNER JOIN Eleve E ON R.mat_eleve = E.mat INNER JOIN Personne P ON E.mat = P.mat ")
           + students;
}

QString state(const JournalCriteria& c)
{
    // R.etat holds 'A' for cancelled receipts and 'V' for valid ones.
    return c.annules ? QStringLiteral("A") : QStringLiteral("V");
}

} // namespace

BoundStatement ListQuery(const JournalCriteria& c, const JournalKeyRange& range)
{
    BoundStatement statement;
    QVariantList& values = statement.values;
    QString& sql = statement.sql;
    const QString joins = rangeJoins(c, range);
    if (c.listingBanque) {
        sql = QStringLiteral("SELECT R.numero, R.numero_quitancier, E.mat, P.nom, P.pnom, E.idClasse as classe, "
                             "R.montant_du_versement as montant, R.date\n")
              + joins;
    } else if (c.idFrais) {
        // In the one-fee journal the amount is RF's part paid on that fee, and only strictly
        // positive parts are listed. A receipt can appear once per matching recu_frais row.
        sql = QStringLiteral("SELECT R.numero, R.login_utilisateur, E.mat, P.nom, P.pnom, E.idclasse AS classe,\n"
                             "RF.montant_du_versement AS montant, R.date\n")
              + joins
              + QStringLiteral("\nINNER JOIN recu_frais RF ON R.numero = RF.numero_recu AND RF.montant_du_versement > 0.0"
                               "\nINNER JOIN frais_niveau FN ON FN.id = RF.id_frais_niveau AND FN.id_frais = ?");
        // Appended before the state and dates because its '?' sits in the join, earlier in the
        // text than the WHERE clause.
        values.append(*c.idFrais);
    } else {
        sql = QStringLiteral("SELECT R.numero, R.login_utilisateur, E.mat, P.nom, P.pnom, E.idClasse as classe, "
                             "R.montant_du_versement as montant, R.date\n")
              + joins;
    }
    // replace(0, 6, ...) swaps the leading six-character "SELECT" for "SELECT STRAIGHT_JOIN", and
    // only when a range is given.
    if (range.after || range.upTo)
        sql.replace(0, 6, QStringLiteral("SELECT STRAIGHT_JOIN"));
    // BETWEEN includes both debut and fin.
    sql += QStringLiteral("\nWHERE R.etat = ? AND R.date BETWEEN ? AND ?");
    values << state(c) << c.debut << c.fin;
    sql += filters(c, values);
    sql += keyRange(c, range, values);
    sql += order(c);
    return statement;
}

BoundStatement KeyBoundQuery(const JournalCriteria& c, const std::optional<QString>& after, int count)
{
    const SortKey key = firstKey(c);
    BoundStatement statement;
    // The key is read from its own table rather than from the joined list, so every key of that
    // table counts, not only those of listed receipts; a range can therefore list fewer rows than
    // keys. NULL keys are left out here because the first range reads them.
    statement.sql = QStringLiteral("SELECT %1 AS cle FROM %2 WHERE %1 IS NOT NULL").arg(key.column, key.table);
    if (after) {
        statement.sql += QStringLiteral(" AND %1 > ?").arg(key.column);
        statement.values.append(*after);
    }
    statement.sql += QStringLiteral(" ORDER BY %1 LIMIT 1 OFFSET ?").arg(key.column);
    // LIMIT 1 OFFSET count-1 returns the count-th key past `after`. With count 200 that is OFFSET
    // 199, and a count of 0 or less is clamped to OFFSET 0. No row comes back when fewer keys
    // remain.
    statement.values.append(std::max(0, count - 1));
    return statement;
}

QString Title(const JournalCriteria& c)
{
    const QString annule = c.annules ? QStringLiteral(" annulés") : QString();
    const QString debut = shortDate(c.debut);
    QString prefix;
    const bool parClasse = c.critere == JournalCriteria::Critere::ParClasse;
    const bool parNiveau = c.critere == JournalCriteria::Critere::ParNiveau;
    // The generic wording serves both the bank listing and the all-fees journal; the one-fee
    // journal puts the fee's label after "Versements".
    if (c.listingBanque || !c.idFrais) {
        const QString start = c.listingBanque ? QStringLiteral("Listing des Versements") : QStringLiteral("Versements");
        if (parClasse)
            prefix = start + annule + QStringLiteral(", classe de ") + c.codeClasse + QStringLiteral(", période du ");
        else if (parNiveau)
            prefix = start + annule + QStringLiteral(", niveau ") + c.codeNiveau + QStringLiteral(" période du ");
        else
            prefix = start + annule + QStringLiteral(" période du ");
    } else {
        // Cancelled receipts of fee "Scolarité" in class 6A give "Versements annulés Scolarité,
        // classe de 6A période du …".
        prefix = QStringLiteral("Versements") + annule + QLatin1Char(' ') + c.libelleFrais;
        if (parClasse)
            prefix += QStringLiteral(", classe de ") + c.codeClasse;
        else if (parNiveau)
            prefix += QStringLiteral(", niveau ") + c.codeNiveau;
        prefix += QStringLiteral(" période du ");
    }
    return prefix + debut + QStringLiteral(" au ") + shortDate(c.fin);
}

Cents TotalOf(const SqlResult& rows)
{
    // The sum is kept in whole cents, each row's "montant" being converted by CentsOf, so adding
    // many rows adds no rounding drift.
    Cents total = 0;
    for (int row = 0; row < rows.size(); ++row)
        total += CentsOf(rows.value(row, QStringLiteral("montant")));
    return total;
}

QString TotalText(Cents total)
{
    // Mask "#,0.00" groups thousands and keeps two decimals; "F CFA" follows with no space.
    return QStringLiteral("Montant total des versements : ")
           + ReportMask::FormatNumber(FromCents(total), QStringLiteral("#,0.00")) + QStringLiteral("F CFA");
}

QString ExportFileName(const QString& suffixe)
{
    // A blank or whitespace-only suffix gives the bare name; " 6A " gives JOURNAL_VERSEMENTS_6A.
    const QString trimmed = suffixe.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("JOURNAL_VERSEMENTS") : QStringLiteral("JOURNAL_VERSEMENTS_") + trimmed;
}

QList<ExportColumn> ExportColumns()
{
    // The field names must match the aliases ListQuery selects. The bank listing selects
    // numero_quitancier instead of login_utilisateur.
    return {{QStringLiteral("mat"), QStringLiteral("Mat.")},
            {QStringLiteral("nom"), QStringLiteral("Nom(s)")},
            {QStringLiteral("pnom"), QStringLiteral("Prénom(s)")},
            {QStringLiteral("classe"), QStringLiteral("Classe")},
            {QStringLiteral("montant"), QStringLiteral("Montant")},
            {QStringLiteral("date"), QStringLiteral("Date")},
            {QStringLiteral("numero"), QStringLiteral("N° Reçu")},
            {QStringLiteral("login_utilisateur"), QStringLiteral("Utilisateur")}};
}

} // namespace JournalVersements
