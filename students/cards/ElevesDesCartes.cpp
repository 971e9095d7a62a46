/*
 * Queries the students whose identity cards can be printed. selection builds the shared FROM and
 * WHERE for the year's non-excluded students of one class or level, narrowed by the filter, and
 * appends each parameter to values in placeholder order. Liste runs it sorted, Suite reads the
 * piece after the rows already read, Effectif counts the matches, and Coches keeps only the ticked
 * matricules. The sort ends with the matricule, so students with the same names still come in one
 * fixed order.
 */
#include "students/cards/ElevesDesCartes.h"

#include "data/KVDataModuleU.h"
#include "platform/sql/TickedKeys.h"

namespace {

// Sex codes other than F or M print as an empty text.
const QString listColumns = QStringLiteral(
    "P.mat, P.nom, P.pnom, P.nat, P.tel, P.adr, pere, mere, lnais, dnais, "
    "IF(E.sexe='F', 'Féminin', IF(E.sexe='M', 'Masculin', '')) AS sexe, C.code AS classe");

// By name and first names, then the matricule, which no two students share.
const QList<SortKey> order = {{QStringLiteral("P.nom"), QStringLiteral("nom")},
                              {QStringLiteral("P.pnom"), QStringLiteral("pnom")},
                              {QStringLiteral("P.mat"), QStringLiteral("mat")}};

} // namespace

// Each ? is appended to values right where its condition is added, so the two stay in step. When
// both a class and a level are set, the class wins.
QString ElevesDesCartes::selection(const Filtre& filtre, const QString& colonnes, QVariantList& values)
{
    QString sql = QStringLiteral(
        "SELECT %1\n"
        "FROM personne P INNER JOIN eleve E ON (E.mat = P.mat AND E.exclu = '0') INNER JOIN classe C ON "
        "C.code = E.idclasse LEFT JOIN photos PP ON PP.matricule = P.mat\n").arg(colonnes);
    if (!filtre.CodeClasse.isEmpty()) {
        sql += QStringLiteral("WHERE C.code = ?\n");
        values.append(filtre.CodeClasse);
    } else if (!filtre.CodeNiveau.isEmpty()) {
        sql += QStringLiteral("WHERE C.niv = ?\n");
        values.append(filtre.CodeNiveau);
    } else {
        // No level in the year: nobody to list.
        sql += QStringLiteral("WHERE 1 = 0\n");
    }
    if (filtre.EnRegleUniquement)
        sql += QStringLiteral("AND E.en_regle = '1' \n");
    // Prefix match: "AB" becomes AB%. The name filter tests both name columns with the same
    // pattern, hence two values.
    if (!filtre.Matricule.trimmed().isEmpty()) {
        sql += QStringLiteral("AND P.mat LIKE ?\n");
        values.append(EscapeLikePattern(filtre.Matricule.trimmed()) + QStringLiteral("%"));
    }
    if (!filtre.Nom.trimmed().isEmpty()) {
        sql += QStringLiteral("AND (P.nom LIKE ? OR P.pnom LIKE ?)\n");
        const QString pattern = EscapeLikePattern(filtre.Nom.trimmed()) + QStringLiteral("%");
        values << pattern << pattern;
    }
    // Relies on the LEFT JOIN to photos: students without a photo row have a NULL PP.photo.
    if (filtre.AvecPhotoUniquement)
        sql += QStringLiteral("AND PP.photo IS NOT NULL\n");
    // Leaves out students already chosen, one placeholder per matricule.
    if (!filtre.Choisis.isEmpty()) {
        sql += QStringLiteral("AND P.mat NOT IN (%1)\n").arg(Placeholders(int(filtre.Choisis.size())));
        for (const QString& choisi : filtre.Choisis)
            values.append(choisi);
    }
    return sql;
}

SqlResult ElevesDesCartes::Liste(const Filtre& filtre)
{
    QVariantList values;
    const QString sql = selection(filtre, listColumns, values) + ListPieces::OrderBy(order);
    return KVDataModule->Year().run(sql, values);
}

ListPiece ElevesDesCartes::Suite(const Filtre& filtre, const SqlResult& lues, int limite)
{
    const ListPieces pieces(
        KVDataModule->Year(),
        [&filtre](QVariantList& values, bool) { return selection(filtre, listColumns, values); },
        order);
    return pieces.After(lues, limite);
}

int ElevesDesCartes::Effectif(const Filtre& filtre)
{
    QVariantList values;
    // Same conditions as Liste, with COUNT(*) in place of the columns and no ORDER BY.
    const QString sql = selection(filtre, QStringLiteral("COUNT(*) AS n"), values);
    return KVDataModule->Year().run(sql, values).value(QStringLiteral("n")).toInt();
}

SqlResult ElevesDesCartes::Coches(const Filtre& filtre, const TickedKeys& coches)
{
    // With nothing ticked, an empty result is returned without running a query.
    if (coches.none())
        return {};
    QVariantList values;
    QString sql = selection(filtre, listColumns, values);
    // The ticked condition may add its own parameters after those of selection; when Condition
    // returns an empty text, no extra condition is added.
    if (const QString ticked = coches.Condition(QStringLiteral("P.mat"), values); !ticked.isEmpty())
        sql += QStringLiteral("AND ") + ticked + QLatin1Char('\n');
    return KVDataModule->Year().run(sql + ListPieces::OrderBy(order), values);
}
