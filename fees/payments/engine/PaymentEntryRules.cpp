#include "fees/payments/engine/PaymentEntryRules.h"
#include "data/KVDataModuleU.h"
#include "fees/accounts/FeeIdList.h"
#include "fees/accounts/PaymentErrors.h"
#include "fees/accounts/PaymentTotals.h"
#include "fees/payments/engine/BalanceSummary.h"
#include "fees/payments/engine/OpenFees.h"

namespace PaymentEntryRules {

namespace {

// The form's totals as the columns of one statement: what he paid and his
// reduction read from his summary rows, and what he is to pay unless
// aVerserSql is empty; moreColumns (over his eleve row E, without
// placeholders) are read by the same statement.
SqlResult readTotalsRow(const QString& matricule, const QList<int>& ids, const QString& aVerserSql,
                        QVariantList values, const QString& moreColumns = {})
{
    // Values follow their placeholders through the text: the select list's first.
    QString sql = QStringLiteral("SELECT ");
    if (!aVerserSql.isEmpty())
        sql += aVerserSql + QStringLiteral(" AS A_VERSER, ");
    sql += BalanceSummary::PaidSql(matricule, ids, values) + QStringLiteral(" AS DEJA_VERSE, ");
    sql += QStringLiteral("RD.REDUCTION_STANDARD, RD.REDUCTION_ELEVE") + moreColumns + QStringLiteral(" FROM ");
    sql += BalanceSummary::ReductionSumsSql(matricule, ids, values) + QStringLiteral(" RD");
    if (!moreColumns.isEmpty()) {
        sql += QStringLiteral(" LEFT JOIN eleve E ON E.mat = ?");
        values.append(matricule);
    }
    return KVDataModule->Year().run(sql, values);
}

// The catalogue total of the listed fees linked to the level codeNiveau, as a
// subquery; its values go to values.
QString aVerserSql(const QString& codeNiveau, const QList<int>& ids, QVariantList& values)
{
    values.append(codeNiveau);
    return TotalAverserSql(QStringLiteral("?"), ids, values);
}

Totals totalsOf(const SqlResult& row)
{
    Totals totals;
    totals.aVerser = CentsOf(row.value("A_VERSER"));
    totals.reduction = ReductionFromSums(row.value("REDUCTION_STANDARD"), row.value("REDUCTION_ELEVE"));
    totals.dejaVerse = CentsOf(row.value("DEJA_VERSE"));
    return totals;
}

Totals readTotals(const QString& codeNiveau, const QString& matricule, const QList<int>& ids)
{
    QVariantList values;
    const QString aVerser = aVerserSql(codeNiveau, ids, values);
    return totalsOf(readTotalsRow(matricule, ids, aVerser, values));
}

} // namespace

Totals LoadTotals(const QString& codeNiveau, const QString& matricule, const QString& listeIdFrais)
{
    return PaymentErrors::Prefixed(PaymentErrors::Failed, [&] {
        const QList<int> ids = ParseFeeIdList(listeIdFrais);
        // Read before every payment: from his summary rows, a few key lookups,
        // rather than from all his payment rows, which grow with each receipt
        // and cost several times more to plan and read.
        return readTotals(codeNiveau, matricule, ids);
    });
}

ShownAccount LoadShownAccount(const QString& codeNiveau, const QString& matricule, const QString& listeIdFrais)
{
    return PaymentErrors::Prefixed(PaymentErrors::Failed, [&] {
        const QList<int> ids = ParseFeeIdList(listeIdFrais);
        // An empty list names every fee of the level to what he is to pay but
        // none to the links: its own statement.
        if (ids.isEmpty()) {
            QVariantList values;
            const QString aVerser = aVerserSql(codeNiveau, ids, values);
            const SqlResult row = readTotalsRow(matricule, ids, aVerser, values, FeesAsShown::Columns());
            return ShownAccount{totalsOf(row), FeesAsShown::FromColumns(row, matricule, ids)};
        }
        // His totals as his payment counts them under his lock, from the same
        // reading of his rows, with the links of his class's level: what he
        // is to pay is the sum of the listed fees' catalogue amounts.
        PaymentRead form = AtHisClassLevel(matricule);
        form.moreColumns = FeesAsShown::LinksColumn(form.niveauSql);
        form.moreValues = {matricule};
        const OpenFeesReading reading = ReadOpenFeesUnlocked(matricule, ids, form);
        // Without a row of his the statement reads no link either: he owes
        // the listed fees of his level, and nothing was paid or reduced.
        ShownAccount shown{{},
                           reading.rows.isEmpty()
                               ? FeesAsShown::Read(matricule, ids)
                               : FeesAsShown::FromLinksColumn(reading.rows, reading.validRows, matricule, ids)};
        shown.totals.aVerser = shown.fees.CatalogueTotal();
        shown.totals.reduction = reading.reduction;
        shown.totals.dejaVerse = reading.dejaVerse;
        return shown;
    });
}

QString ResteSurTousSesFraisTexte(const ResteDu& reste, Cents resteAVerser,
                                  const std::function<QString(Cents)>& amountText)
{
    if (reste.tousSesFrais == resteAVerser)
        return {};
    QString texte = QStringLiteral("Sur l'ensemble de ses frais, il reste %1 F CFA à verser")
                        .arg(amountText(reste.tousSesFrais));
    if (reste.horsListe > 0)
        texte += QStringLiteral(", dont %1 F CFA sur des frais que vous ne pouvez pas percevoir")
                     .arg(amountText(reste.horsListe));
    return texte + QLatin1Char('.');
}

Cents LoadReduction(const QString& matricule, const QString& listeIdFrais)
{
    return ToCents(ReductionListeFrais(matricule, listeIdFrais));
}

QString BankRefusal(const BankEntry& banque)
{
    if (!banque.active)
        return {};
    if (!banque.banqueChoisie || (banque.reference.trimmed().isEmpty() && !banque.caisse))
        return BanqueManquante;
    return {};
}

QString SaveRefusal(Cents montant, Cents resteAVerser, const BankEntry& banque)
{
    if (montant > resteAVerser)
        return MontantTropEleve;
    if (const QString refusal = BankRefusal(banque); !refusal.isEmpty())
        return refusal;
    if (montant == 0)
        return VersementNul;
    return {};
}

bool ReductionAllowed(bool hasRight, const QString& reductionApresVersement, Cents dejaVerse)
{
    return hasRight
           && (reductionApresVersement == QLatin1String("1")
               || (reductionApresVersement == QLatin1String("0") && dejaVerse == 0));
}

bool AsksFirstPaymentConfirmation(const QString& reductionApresVersement, Cents dejaVerse)
{
    return reductionApresVersement == QLatin1String("0") && dejaVerse == 0;
}

bool OwesOnlyFeesNotCollectable(const QString& matricule, const QString& listeIdFrais)
{
    const QList<int> collectable = ParseFeeIdList(listeIdFrais);
    if (collectable.isEmpty())
        return true;
    if (!LoadOpenFees(matricule, collectable).isEmpty())
        return false;
    // Every fee of his, collectable or not: one of them open is one he may not collect.
    QList<int> his;
    const SqlResult fees = KVDataModule->Year().run(
        QStringLiteral("SELECT DISTINCT T.id_frais FROM tranche T "
                       "INNER JOIN tranche_eleve TE ON TE.id_tranche = T.id AND TE.etat = 'V' "
                       "WHERE TE.mat_eleve = ?"),
        {matricule});
    for (int row = 0; row < fees.size(); ++row)
        his.append(fees.value(row, "id_frais").toInt());
    return !LoadOpenFees(matricule, his).isEmpty();
}

QString NothingToRecord(const QString& matricule, const QString& listeIdFrais)
{
    if (!LoadOpenFees(matricule, ParseFeeIdList(listeIdFrais)).isEmpty())
        return {};
    // Deleted from another workstation while the form was open.
    const bool exists =
        !KVDataModule->Year().run(QStringLiteral("SELECT mat FROM eleve WHERE mat = ?"), {matricule}).isEmpty();
    return exists ? AucunFraisOuvert : EleveSupprime;
}

} // namespace PaymentEntryRules
