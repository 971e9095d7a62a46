/*
 * Describes and queries the expense reports and statements. A fixed table gives each
 * organisation's title, layout kind, grouping columns and detail columns, and selectDe builds the
 * matching SQL. Decrire and Requete take the same index, so row i of organisations must match case
 * i of selectDe. Every query binds the period twice, once for the total subquery and once for the
 * lines, and keeps only lines whose expense date lies within it, both days included.
 */
#include "expenses/RapportsDepenses.h"
#include "data/KVDataModuleU.h"
#include "platform/sql/AppError.h"

#include <array>

namespace {

using Mise = RapportsDepenses::Mise;

// The position is the index callers pass. The column names here must be aliases that the query for
// the same index returns; e.g. index 2 groups on id_categorie, shows lib_categorie and details
// lib_charge.
const std::array<RapportsDepenses::Organisation, RapportsDepenses::Nombre> organisations{{
    {QStringLiteral("Regrouper par charge, puis par date"), Mise::Groupee, QStringLiteral("id_charge"),
     QStringLiteral("lib"), QStringLiteral("Charge"), QStringLiteral("date_depense"), QStringLiteral("Date"),
     QStringLiteral("Dépenses régroupées par charge, puis par date période du "), false},
    {QStringLiteral("Regrouper par date, puis par charge"), Mise::Groupee, QStringLiteral("date_depense"),
     QStringLiteral("date_depense"), QStringLiteral("Date"), QStringLiteral("lib"), QStringLiteral("Charge"),
     QStringLiteral("Dépenses régroupées par date, puis par charge, période du "), true},
    {QStringLiteral("Regrouper par catégorie de charge, puis par charge"), Mise::Groupee,
     QStringLiteral("id_categorie"), QStringLiteral("lib_categorie"), QStringLiteral("Catégorie"),
     QStringLiteral("lib_charge"), QStringLiteral("Charge"),
     QStringLiteral("Dépenses régroupées par catégorie de charges, puis par charge, période du "), true},
    {QStringLiteral("Résumé par date"), Mise::Resumee, {}, {}, {}, QStringLiteral("date_depense"),
     QStringLiteral("Date"), QStringLiteral("Dépenses résumées par date période du "), false},
    {QStringLiteral("Résumé par charge"), Mise::Resumee, {}, {}, {}, QStringLiteral("lib_charge"),
     QStringLiteral("Charge"), QStringLiteral("Dépenses résumées par charge, période du "), false},
    {QStringLiteral("Résumé par catégorie de charge"), Mise::Resumee, {}, {}, {}, QStringLiteral("lib_categorie"),
     QStringLiteral("Catégorie de Charges"),
     QStringLiteral("Dépenses résumées par Catégorie de charges, période du "), false},
    {QStringLiteral("Résumé par mois"), Mise::Resumee, {}, {}, {}, QStringLiteral("mois"), QStringLiteral("Mois"),
     QStringLiteral("Dépenses résumées par Mois, période du "), false},
    {QStringLiteral("Regrouper par numéro de dépense, puis par charge"), Mise::Groupee, QStringLiteral("num_dep"),
     QStringLiteral("num_dep"), QStringLiteral("Numéro et Date"), QStringLiteral("lib"), QStringLiteral("Charge"),
     QStringLiteral("Dépenses régroupées par Numéro de dépense, puis par charge. Période du "), false},
}};

// The period total, the same on every row.
const QString total = QStringLiteral(
    "(SELECT SUM(LL.mtant) FROM lignedepense LL INNER JOIN depense LL1 ON LL.id_depense = LL1.id "
    "AND LL1.date_depense BETWEEN ? AND ?) AS total ");

// The inner joins keep only lines whose charge and category exist, and the date condition in the
// join acts as the period filter.
const QString lignesDeLaPeriode = QStringLiteral(
    "FROM lignedepense LD INNER JOIN depense D ON LD.id_depense = D.id AND D.date_depense BETWEEN ? AND ? "
    "INNER JOIN charge C ON LD.id_charge = C.id INNER JOIN catcharge CC ON CC.id = C.id_categorie ");

// Cases 0, 1 and 7 return one row per line, and cases 2 to 6 sum the amounts per key; every row
// also carries the period total.
QString selectDe(int organisation)
{
    switch (organisation) {
    case 0:
        // Sorting on id_charge first keeps each charge's lines together, then orders them by date
        // and amount.
        return QStringLiteral("SELECT CC.lib AS lib_categorie, C.lib, D.date_depense, D.numero_depense, LD.mtant, "
                              "D.id AS id_depense, C.id AS id_charge, ")
               + total + lignesDeLaPeriode
               + QStringLiteral("ORDER BY id_charge ASC, C.lib ASC, date_depense ASC, LD.mtant ASC");
    case 1:
        return QStringLiteral("SELECT D.id AS id_depense, D.date_depense, LD.mtant, C.lib, C.id AS id_charge, ")
               + total + lignesDeLaPeriode + QStringLiteral("ORDER BY date_depense ASC, LD.mtant ASC, C.lib ASC");
    case 2:
        // Here the per-charge sum keeps the name mtant, where cases 3 to 6 call it mtant_total.
        return QStringLiteral("SELECT CC.id AS id_categorie, CC.lib AS lib_categorie, C.id AS id_charge, "
                              "C.lib AS lib_charge, SUM(LD.mtant) AS mtant, ")
               + total + lignesDeLaPeriode
               + QStringLiteral("GROUP BY CC.id, CC.lib, C.id, C.lib ORDER BY CC.lib ASC, CC.id ASC, C.lib ASC");
    case 3:
        return QStringLiteral("SELECT D.date_depense, SUM(LD.mtant) AS mtant_total, ") + total + lignesDeLaPeriode
               + QStringLiteral("GROUP BY D.date_depense ORDER BY D.date_depense ASC");
    case 4:
        return QStringLiteral("SELECT C.id AS id_charge, C.lib AS lib_charge, SUM(LD.mtant) AS mtant_total, ")
               + total + lignesDeLaPeriode + QStringLiteral("GROUP BY C.id, C.lib ORDER BY C.lib ASC");
    case 5:
        return QStringLiteral("SELECT CC.id AS id_categorie, CC.lib AS lib_categorie, "
                              "SUM(LD.mtant) AS mtant_total, ")
               + total + lignesDeLaPeriode + QStringLiteral("GROUP BY CC.id, CC.lib ORDER BY CC.lib ASC");
    // The total subquery sits inside the derived table M, so its two ? still come first.
    // MAX(M.total) carries the single period total through the GROUP BY. E.g. lines of 5 and 20
    // March 2019 give one row, 3/2019, with their sum.
    case 6:
        // A month reads as its number without a leading zero, "/" and the year (3/2019).
        return QStringLiteral("SELECT CONCAT(M.mon, '/', M.yr) AS mois, SUM(M.mtant) AS mtant_total, M.yr, M.mon, "
                              "MAX(M.total) AS total FROM (SELECT YEAR(D.date_depense) AS yr, "
                              "MONTH(D.date_depense) AS mon, LD.mtant, ")
               + total + lignesDeLaPeriode + QStringLiteral(") M GROUP BY M.yr, M.mon ORDER BY M.yr ASC, M.mon ASC");
    case 7:
        // num_dep reads as the number, " -- " and the date as dd/mm/yyyy.
        return QStringLiteral("SELECT CONCAT(D.numero_depense, ' -- ', DATE_FORMAT(D.date_depense, '%d/%m/%Y')) "
                              "AS num_dep, CC.lib AS lib_categorie, C.lib, D.date_depense, D.numero_depense, "
                              "LD.mtant, D.id AS id_depense, C.id AS id_charge, ")
               + total + lignesDeLaPeriode + QStringLiteral("ORDER BY D.numero_depense ASC, D.id ASC, C.lib ASC");
    default:
        // An index with no case raises the same refusal as Decrire, before any query runs.
        throw AppError(QStringLiteral("Organisation de l'état inconnue."));
    }
}

} // namespace

const RapportsDepenses::Organisation& RapportsDepenses::Decrire(int organisation)
{
    // Checked against Nombre, so a negative or too large index raises AppError instead of reading
    // past the array.
    if (organisation < 0 || organisation >= Nombre)
        throw AppError(QStringLiteral("Organisation de l'état inconnue."));
    return organisations[organisation];
}

SqlResult RapportsDepenses::Requete(int organisation, const QDate& debut, const QDate& fin)
{
    // The four values follow the ? in text order: the total's period first, then the lines'
    // period.
    return KVDataModule->Year().run(selectDe(organisation), {debut, fin, debut, fin});
}
