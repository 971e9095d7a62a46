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

// Narrowed by a fee or an instalment, a receipt is listed when it paid on
// one of its student's instalment rows of that fee or instalment, and once
// however many it paid: EXISTS rather than a join whose rows would then have
// to be made distinct again. Otherwise every receipt is listed, and none
// needs the check: a payment of nothing is refused and every payment puts
// its amount on its student's open instalment rows, which then stay (a fee
// is withdrawn from a student only while no receipt line names it), so the
// check would cost three lookups per receipt for nothing.
QString paidInstalmentCondition(const ListeVersementsCriteres& criteres, QVariantList& values)
{
    if (criteres.IdFrais == -1 && criteres.IdTranche == -1)
        return {};
    QString sql = QStringLiteral(
        "\r\nAND EXISTS (SELECT 1 FROM versement V INNER JOIN tranche_eleve TE ON TE.id = V.id_tranche_eleve");
    if (criteres.IdFrais != -1)
        sql += QStringLiteral("\r\n  INNER JOIN tranche T ON T.id = TE.id_tranche");
    sql += QStringLiteral("\r\n  WHERE V.numero_recu = R.numero AND TE.mat_eleve = E.mat");
    if (criteres.IdFrais != -1) {
        sql += QStringLiteral(" AND T.id_frais = ?");
        values.append(criteres.IdFrais);
    }
    if (criteres.IdTranche != -1) {
        sql += QStringLiteral(" AND TE.id_tranche = ?");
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
std::optional<RangeKey> rangeKey(const QString& listColumn)
{
    const QString receipts = QStringLiteral("recu R");
    static const RangeKey keys[] = {
        {QStringLiteral("montant_du_versement"), QStringLiteral("R.montant_du_versement"), receipts, true, false},
        {QStringLiteral("NUMERO"), QStringLiteral("R.numero"), receipts, true, false},
        {QStringLiteral("date"), QStringLiteral("R.`date`"), receipts, true, true},
        {QStringLiteral("heure"), QStringLiteral("R.heure"), receipts, true, true},
        {QStringLiteral("mat"), QStringLiteral("R.mat_eleve"), receipts, true, false},
        {QStringLiteral("nomp"), NomPrenom, QStringLiteral("eleve E INNER JOIN personne P ON E.mat = P.mat"), false,
         true},
    };
    for (const RangeKey& key : keys)
        if (key.column == listColumn)
            return key;
    return std::nullopt;
}

} // namespace

QList<SortKey> ListeVersements::ClesDeTri(const QString& trich, const QString& trisens)
{
    const bool descendant = SqlSortDirection(trisens) == QLatin1String("DESC");
    const SortKey nom{QStringLiteral("P.nom"), QStringLiteral("nom")};
    const SortKey mat{QStringLiteral("E.mat"), QStringLiteral("mat")};
    // The receipt number orders what the others leave tied (two receipts of
    // one student in one minute), so that the list reads the same each time.
    const SortKey numero{QStringLiteral("R.numero"), QStringLiteral("NUMERO")};
    const auto first = [descendant](const QString& expression, const QString& colonne) {
        return SortKey{expression, colonne, descendant};
    };
    if (trich == QLatin1String("mat"))
        return {first(mat.expression, mat.column), nom, numero};
    if (trich == QLatin1String("nomp"))
        return {first(NomPrenom, QStringLiteral("nomp")), mat, numero};
    if (trich == QLatin1String("date"))
        return {first(QStringLiteral("R.date"), QStringLiteral("date")),
                {QStringLiteral("R.heure"), QStringLiteral("heure")}, nom, mat, numero};
    if (trich == QLatin1String("heure"))
        return {first(QStringLiteral("R.heure"), QStringLiteral("heure")),
                {QStringLiteral("R.date"), QStringLiteral("date")}, nom, mat, numero};
    if (trich.compare(QLatin1String("numero"), Qt::CaseInsensitive) == 0)
        return {first(numero.expression, numero.column), nom, mat};
    return {first(QStringLiteral("R.montant_du_versement"), QStringLiteral("montant_du_versement")), nom, mat, numero};
}

QString ListeVersements::OrdreDeTri(const QString& trich, const QString& trisens)
{
    return ListPieces::OrderBy(ClesDeTri(trich, trisens));
}

QString ListeVersements::selection(const ListeVersementsCriteres& criteres, QVariantList& values, bool receiptsFirst)
{
    // Only the columns the list shows or passes on are read: every value of a
    // year's worth of rows costs its allocation.
    // The students lead the join: left to itself the server starts from the
    // classes and, narrowed by a fee, must then weed out the rows the EXISTS
    // doubled, which takes several times as long on a year of receipts. A
    // range of receipts found by their amounts leads its own join.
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

// Read whole, the list is read in ranges of the column that leads its order,
// each range's end found on that column's key; narrowed, piece after piece
// through its order.
ListPiece ListeVersements::Suite(const ListeVersementsCriteres& criteres, const SqlResult& lues, int limite)
{
    const QList<SortKey> cles = ClesDeTri(criteres.Trich, criteres.Trisens);
    const ListPieces pieces(
        KVDataModule->Year(),
        [&criteres](QVariantList& values, bool receiptsFirst) { return selection(criteres, values, receiptsFirst); },
        cles);
    if (everyReceipt(criteres)) {
        if (const std::optional<RangeKey> key = rangeKey(cles.first().column))
            return pieces.ByRanges(*key, lues, limite);
    }
    return pieces.After(lues, limite);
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
