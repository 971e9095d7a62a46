#include "fees/payments/engine/ListeVersements.h"

#include "data/KVDataModuleU.h"
#include "data/ListOrder.h"
#include "platform/sql/SqlRunner.h"

#include <QVariantList>

#include <algorithm>
#include <optional>

namespace {

QString containing(const QString& text)
{
    return QLatin1Char('%') + EscapeLikePattern(text) + QLatin1Char('%');
}

// A receipt is listed once, however many instalments it paid: the instalment
// rows only decide whether it is listed, through EXISTS rather than a join
// whose rows would then have to be made distinct again.
QString paidInstalmentCondition(const ListeVersementsCriteres& criteres, QVariantList& values)
{
    QString sql = QStringLiteral(
        "\r\nAND EXISTS (SELECT 1 FROM versement V INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve"
        "\r\n  INNER JOIN tranche T ON T.id = TE.id_tranche"
        "\r\n  WHERE V.numero_recu = R.numero AND TE.mat_eleve = E.mat");
    if (criteres.IdFrais != -1) {
        sql += QStringLiteral(" AND T.id_frais = ?");
        values.append(criteres.IdFrais);
    }
    if (criteres.IdTranche != -1) {
        sql += QStringLiteral(" AND T.id = ?");
        values.append(criteres.IdTranche);
    }
    return sql + QLatin1Char(')');
}

QString searchCondition(const ListeVersementsCriteres& criteres, QVariantList& values)
{
    using Critere = ListeVersementsCriteres::Critere;
    switch (criteres.CritereRecherche) {
    case Critere::Noms:
        values.append(containing(criteres.Recherche.trimmed()));
        return QStringLiteral("\r\nAND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE ?");
    case Critere::Matricule:
        values.append(containing(criteres.Recherche.trimmed()));
        return QStringLiteral("\r\nAND E.mat LIKE ?");
    case Critere::NumeroRecu:
        // Receipt numbers and bank references are searched as typed.
        values.append(containing(criteres.Recherche));
        return QStringLiteral("\r\nAND R.numero LIKE ?");
    case Critere::ReferenceBanque:
        values.append(containing(criteres.Recherche));
        return QStringLiteral("\r\nAND R.numero_quitancier LIKE ?");
    }
    return {};
}

// The student's names as the list shows them and may sort them.
const QString NomPrenom = QStringLiteral("concat(P.nom, ' ', if(P.pnom is null, '', P.pnom))");

// The rows that come after `row` in the order of `keys`: tied on the keys
// before one and past it on that one. The server puts a missing value first
// going up and last going down.
QString after(const QList<ListeVersements::CleDeTri>& keys, const SqlRow& row, QVariantList& values)
{
    QStringList alternatives;
    QString tied;
    QVariantList tiedValues;
    for (const ListeVersements::CleDeTri& key : keys) {
        const QVariant value = row.value(key.colonne);
        QString past;
        if (!value.isNull())
            past = key.descendant ? QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(key.expression)
                                  : QStringLiteral("%1 > ?").arg(key.expression);
        else if (!key.descendant)
            past = key.expression + QStringLiteral(" IS NOT NULL");
        if (!past.isEmpty()) {
            alternatives.append(QLatin1Char('(') + tied + past + QLatin1Char(')'));
            values.append(tiedValues);
            if (!value.isNull())
                values.append(value);
        }
        tied += key.expression + QStringLiteral(" <=> ? AND ");
        tiedValues.append(value);
    }
    if (alternatives.isEmpty())
        return QStringLiteral("1 = 0");
    return QLatin1Char('(') + alternatives.join(QStringLiteral("\r\n  OR ")) + QLatin1Char(')');
}

// Nothing narrows the list: every receipt of the year, in either state.
bool everyReceipt(const ListeVersementsCriteres& c)
{
    return c.CodeClasse.isEmpty() && c.IdFrais == -1 && c.IdTranche == -1
           && c.EtatRecu == ListeVersementsCriteres::Etat::Tous && c.Recherche.isEmpty() && !c.FiltrerPeriode;
}

// A column of the list that leads its order and has a key to be read by in
// ranges: the amount, the number, the date, the time and the matricule on
// the receipts' keys (the student's matricule is his receipts'), the name on
// the students'.
std::optional<ListeVersements::RangeKey> rangeKey(const QString& listColumn)
{
    const QString receipts = QStringLiteral("recu R");
    static const ListeVersements::RangeKey keys[] = {
        {QStringLiteral("montant_du_versement"), QStringLiteral("R.montant_du_versement"), receipts, true, false},
        {QStringLiteral("NUMERO"), QStringLiteral("R.numero"), receipts, true, false},
        {QStringLiteral("date"), QStringLiteral("R.`date`"), receipts, true, true},
        {QStringLiteral("heure"), QStringLiteral("R.heure"), receipts, true, true},
        {QStringLiteral("mat"), QStringLiteral("R.mat_eleve"), receipts, true, false},
        {QStringLiteral("nomp"), NomPrenom, QStringLiteral("eleve E INNER JOIN personne P ON E.mat = P.mat"), false,
         true},
    };
    for (const ListeVersements::RangeKey& key : keys)
        if (key.listColumn == listColumn)
            return key;
    return std::nullopt;
}

} // namespace

QList<ListeVersements::CleDeTri> ListeVersements::ClesDeTri(const QString& trich, const QString& trisens)
{
    const bool descendant = SqlSortDirection(trisens) == QLatin1String("DESC");
    const CleDeTri nom{QStringLiteral("P.nom"), QStringLiteral("nom")};
    const CleDeTri mat{QStringLiteral("E.mat"), QStringLiteral("mat")};
    // The receipt number orders what the others leave tied (two receipts of
    // one student in one minute), so that the list reads the same each time.
    const CleDeTri numero{QStringLiteral("R.numero"), QStringLiteral("NUMERO")};
    const auto first = [descendant](const QString& expression, const QString& colonne) {
        return CleDeTri{expression, colonne, descendant};
    };
    if (trich == QLatin1String("mat"))
        return {first(mat.expression, mat.colonne), nom, numero};
    if (trich == QLatin1String("nomp"))
        return {first(NomPrenom, QStringLiteral("nomp")), mat, numero};
    if (trich == QLatin1String("date"))
        return {first(QStringLiteral("R.date"), QStringLiteral("date")),
                {QStringLiteral("R.heure"), QStringLiteral("heure")}, nom, mat, numero};
    if (trich == QLatin1String("heure"))
        return {first(QStringLiteral("R.heure"), QStringLiteral("heure")),
                {QStringLiteral("R.date"), QStringLiteral("date")}, nom, mat, numero};
    if (trich.compare(QLatin1String("numero"), Qt::CaseInsensitive) == 0)
        return {first(numero.expression, numero.colonne), nom, mat};
    return {first(QStringLiteral("R.montant_du_versement"), QStringLiteral("montant_du_versement")), nom, mat, numero};
}

QString ListeVersements::OrdreDeTri(const QString& trich, const QString& trisens)
{
    QStringList keys;
    for (const CleDeTri& cle : ClesDeTri(trich, trisens))
        keys.append(cle.expression + (cle.descendant ? QStringLiteral(" desc") : QStringLiteral(" asc")));
    return QStringLiteral("ORDER BY ") + keys.join(QStringLiteral(", "));
}

QString ListeVersements::selection(const ListeVersementsCriteres& criteres, QVariantList& values, bool receiptsFirst)
{
    // Only the columns the list shows or passes on are read: every value of a
    // year's worth of rows costs its allocation.
    // The students lead the join: left to itself the server starts from the
    // classes and must then weed out the rows the EXISTS doubled, which takes
    // several times as long on a year of receipts. A range of receipts found
    // by their amounts leads its own join.
    const QString from = receiptsFirst
                             ? QStringLiteral("FROM recu R INNER JOIN eleve E ON R.mat_eleve = E.mat "
                                              "INNER JOIN personne P ON E.mat = P.mat")
                             : QStringLiteral("FROM eleve E INNER JOIN personne P ON E.mat = P.mat "
                                              "INNER JOIN recu R ON R.mat_eleve = E.mat");
    QString sql = QStringLiteral(
        "SELECT STRAIGHT_JOIN R.date, R.heure, R.NUMERO, R.montant_du_versement, R.etat, E.mat,"
        "\r\n%1 as nomp, E.idClasse as classe,"
        "\r\nB.nom AS nom_banque, R.numero_quitancier, P.nom"
        "\r\n%2"
        "\r\nINNER JOIN classe C ON C.code = E.idClasse"
        "\r\nLEFT JOIN banque B ON B.id = R.id_banque"
        "\r\nWHERE 1 = 1").arg(NomPrenom, from);
    if (!criteres.CodeClasse.isEmpty()) {
        sql += QStringLiteral("\r\nAND E.idclasse = ?");
        values.append(criteres.CodeClasse);
    }
    if (criteres.EtatRecu == ListeVersementsCriteres::Etat::Valides)
        sql += QStringLiteral("\r\nAND R.etat = 'V'");
    else if (criteres.EtatRecu == ListeVersementsCriteres::Etat::Annules)
        sql += QStringLiteral("\r\nAND R.etat = 'A'");
    sql += paidInstalmentCondition(criteres, values);
    if (!criteres.Recherche.isEmpty())
        sql += searchCondition(criteres, values);
    if (criteres.FiltrerPeriode) {
        sql += QStringLiteral("\r\nAND R.date BETWEEN ? AND ?");
        values.append(criteres.Debut);
        values.append(criteres.Fin);
    }
    return sql;
}

SqlResult ListeVersements::Liste(const ListeVersementsCriteres& criteres)
{
    QVariantList values;
    const QString sql = selection(criteres, values) + QStringLiteral("\r\n")
                        + OrdreDeTri(criteres.Trich, criteres.Trisens);
    return KVDataModule->Year().run(sql, values);
}

ListeVersements::Morceau ListeVersements::Suite(const ListeVersementsCriteres& criteres, const SqlResult& lues,
                                                int limite)
{
    const QList<CleDeTri> cles = ClesDeTri(criteres.Trich, criteres.Trisens);
    if (everyReceipt(criteres)) {
        if (const std::optional<RangeKey> key = rangeKey(cles.first().colonne))
            return byRanges(criteres, *key, cles.first().descendant, lues, limite);
    }
    QVariantList values;
    QString sql = selection(criteres, values);
    if (!lues.isEmpty())
        sql += QStringLiteral("\r\nAND ") + after(cles, lues.rows.last(), values);
    sql += QStringLiteral("\r\n") + OrdreDeTri(criteres.Trich, criteres.Trisens) + QStringLiteral(" LIMIT ?");
    values.append(limite);
    Morceau morceau;
    morceau.lignes = KVDataModule->Year().run(sql, values);
    morceau.suite = morceau.lignes.size() == limite;
    return morceau;
}

// The whole list is read in ranges of the column that leads its order, each
// range's end found on that column's key: a piece costs the rows it holds,
// not the joins of a year of rows and their sorting, however far the list
// has been read. A range holds every receipt of the values it spans,
// so that ties on the column are never split between two pieces; the rest
// of the order sorts the range. Receipts without a value (a date, a time, a name)
// come first going up and last going down, as the server sorts them.
ListeVersements::Morceau ListeVersements::byRanges(const ListeVersementsCriteres& criteres, const RangeKey& key,
                                                   bool descending, const SqlResult& lues, int limite)
{
    const QString& column = key.expression;
    const QString order = QStringLiteral("\r\n") + OrdreDeTri(criteres.Trich, criteres.Trisens);
    const auto withoutValue = [&] {
        QVariantList values;
        const QString sql = selection(criteres, values, key.receiptsFirst)
                            + QStringLiteral("\r\nAND %1 IS NULL").arg(column);
        return KVDataModule->Year().run(sql + order, values);
    };
    std::optional<QVariant> last;
    if (!lues.isEmpty()) {
        const QVariant value = lues.rows.last().value(key.listColumn);
        if (!value.isNull())
            last = value;
        else if (descending)
            return {};  // those without a value were the last
    } else if (key.nullable && !descending) {
        Morceau first{withoutValue(), true};
        if (!first.lignes.isEmpty())
            return first;
    }
    const QString past = descending ? QStringLiteral("<") : QStringLiteral(">");
    for (;;) {
        QVariantList boundValues;
        QString boundSql = QStringLiteral("SELECT %1 AS borne FROM %2 WHERE %1 IS NOT NULL").arg(column, key.boundFrom);
        if (last) {
            boundSql += QStringLiteral(" AND %1 %2 ?").arg(column, past);
            boundValues.append(*last);
        }
        boundSql += QStringLiteral(" ORDER BY %1 %2 LIMIT 1 OFFSET ?")
                        .arg(column, descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
        boundValues.append(std::max(0, limite - 1));
        const SqlResult bound = KVDataModule->Year().run(boundSql, boundValues);

        QVariantList values;
        QString sql = selection(criteres, values, key.receiptsFirst)
                      + QStringLiteral("\r\nAND %1 IS NOT NULL").arg(column);
        if (last) {
            sql += QStringLiteral("\r\nAND %1 %2 ?").arg(column, past);
            values.append(*last);
        }
        if (!bound.isEmpty()) {
            sql += QStringLiteral("\r\nAND %1 %2 ?").arg(column, descending ? QStringLiteral(">=") : QStringLiteral("<="));
            values.append(bound.value(QStringLiteral("borne")));
        }
        const bool withoutValueFollows = key.nullable && descending;
        Morceau morceau{KVDataModule->Year().run(sql + order, values), !bound.isEmpty() || withoutValueFollows};
        if (bound.isEmpty() && morceau.lignes.isEmpty() && withoutValueFollows)
            return {withoutValue(), false};
        // A range whose receipts all fell out goes on to the next.
        if (!morceau.lignes.isEmpty() || !morceau.suite)
            return morceau;
        last = bound.value(QStringLiteral("borne"));
    }
}

SqlResult ListeVersements::Frais(const QString& codeClasse)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT F.ID, F.Libelle, F.Montant, F.Priorite"
        "\r\nFROM frais F INNER JOIN frais_niveau FN ON FN.id_frais = F.id"
        "\r\nINNER JOIN niveau N ON N.code = FN.code_niveau INNER JOIN classe C ON C.niv = N.code"
        "\r\nWHERE FN.etat = 'V'");
    QVariantList values;
    if (!codeClasse.isEmpty()) {
        sql += QStringLiteral(" AND C.code = ?");
        values.append(codeClasse);
    }
    return KVDataModule->Year().run(sql + QStringLiteral("\r\nORDER BY F.Libelle ASC"), values);
}

SqlResult ListeVersements::Tranches(int idFrais)
{
    return KVDataModule->Year().run(
        QStringLiteral("SELECT T.ID, T.Ordre, T.Montant, T.date_limite_payement, T.id_frais"
                       "\r\nFROM tranche T WHERE T.id_frais = ? ORDER BY T.Ordre ASC"),
        {idFrais});
}
