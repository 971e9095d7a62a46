#include "fees/payments/engine/ListeInscrits.h"

#include "data/KVDataModuleU.h"
#include "platform/sql/SqlRunner.h"

#include <QVariantList>

namespace {

// Appel values whose list holds only the students who still owe something:
// nothing is left to pay or reduce for the others.
bool onlyStudentsWhoOwe(quint8 appel)
{
    return appel == 0 || appel == 3 || appel == 4 || appel == 5;
}

QString nameContaining(const QString& text)
{
    return QLatin1Char('%') + EscapeLikePattern(text) + QLatin1Char('%');
}

} // namespace

EleveInscrit EleveInscrit::FromRow(const SqlResult& rows, int row)
{
    EleveInscrit eleve;
    eleve.mat = rows.text(row, QStringLiteral("mat"));
    eleve.nom = rows.text(row, QStringLiteral("nom"));
    eleve.pnom = rows.text(row, QStringLiteral("pnom"));
    eleve.lnais = rows.text(row, QStringLiteral("lnais"));
    eleve.dnais = rows.value(row, QStringLiteral("dnais")).toDate();
    eleve.lib = rows.text(row, QStringLiteral("lib"));
    eleve.niveau = rows.text(row, QStringLiteral("niveau"));
    eleve.code_classe = rows.text(row, QStringLiteral("code_classe"));
    return eleve;
}

QString ListeInscrits::SensSuivant(const QString& trisens)
{
    return trisens == QLatin1String("asc") ? QStringLiteral("desc") : QStringLiteral("asc");
}

// The column asked, then the name, the first names and the matricule, which
// no two students share; the direction becomes one of two keywords, never
// copied from the field. A sort on the names is the order of the persons'
// own key on them (its last column the matricule), so that a piece is read
// through that key and stops at its last row.
QList<SortKey> ListeInscrits::ClesDeTri(const QString& trich, const QString& trisens)
{
    const bool descending = trisens.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    const SortKey nom{QStringLiteral("P.nom"), QStringLiteral("nom")};
    const SortKey pnom{QStringLiteral("P.pnom"), QStringLiteral("pnom")};
    if (trich == QLatin1String("mat"))
        return {{QStringLiteral("E.mat"), QStringLiteral("mat"), descending}, nom, pnom};
    const SortKey mat{QStringLiteral("P.mat"), QStringLiteral("mat")};
    if (trich == QLatin1String("nom"))
        return {{nom.expression, nom.column, descending}, pnom, mat};
    if (trich == QLatin1String("pnom"))
        return {{pnom.expression, pnom.column, descending}, mat};
    return {nom, pnom, mat};
}

QString ListeInscrits::OrdreDeTri(const QString& trich, const QString& trisens)
{
    return ListPieces::OrderBy(ClesDeTri(trich, trisens));
}

// The persons lead the join, read in the order of their key on the names,
// unless a class narrows the list to a few of them.
QString ListeInscrits::selection(const ListeInscritsCriteres& criteres, QVariantList& values)
{
    const bool personsFirst = criteres.CodeClasse.isEmpty() && criteres.Trich != QLatin1String("mat");
    QString sql = QStringLiteral(
        "SELECT E.mat, P.nom, P.pnom, lnais, dnais, montant_verse, C.lib, N.code AS niveau, C.code AS code_classe\r\n"
        "FROM %1\r\n"
        "INNER JOIN Classe C ON E.idclasse = C.code INNER JOIN niveau N ON C.niv = N.code\r\n"
        "WHERE E.exclu = '0' ")
                      .arg(personsFirst ? QStringLiteral("personne P STRAIGHT_JOIN eleve E ON E.mat = P.mat")
                                        : QStringLiteral("eleve E INNER JOIN personne P ON E.mat = P.mat"));
    if (!criteres.Recherche.isEmpty()) {
        if (criteres.ParMatricule) {
            // A matricule is searched as typed, blanks included.
            sql += QStringLiteral("\r\nAND E.mat LIKE ?");
            values.append(nameContaining(criteres.Recherche));
        } else {
            sql += QStringLiteral("\r\nAND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE ?");
            values.append(nameContaining(criteres.Recherche.trimmed().toUpper()));
        }
    }
    if (!criteres.CodeClasse.isEmpty()) {
        sql += QStringLiteral("\r\nAND E.idClasse = ?");
        values.append(criteres.CodeClasse);
    }
    if (onlyStudentsWhoOwe(criteres.Appel))
        sql += QStringLiteral("\r\nAND E.en_regle = '0'");
    else if (criteres.Appel == 2 && criteres.EnRegleSeulement)
        sql += QStringLiteral("\r\nAND E.en_regle = '1'");
    else if (criteres.Appel == 7)
        sql += QStringLiteral("\r\nAND E.id_groupeeleve IS NULL");
    return sql;
}

SqlResult ListeInscrits::Liste(const ListeInscritsCriteres& criteres)
{
    QVariantList values;
    const QString sql = selection(criteres, values) + QStringLiteral("\r\n") + OrdreDeTri(criteres.Trich, criteres.Trisens);
    return KVDataModule->Year().run(sql, values);
}

ListPiece ListeInscrits::Suite(const ListeInscritsCriteres& criteres, const SqlResult& lues, int limite)
{
    const ListPieces pieces(
        KVDataModule->Year(), [&criteres](QVariantList& values, bool) { return selection(criteres, values); },
        ClesDeTri(criteres.Trich, criteres.Trisens));
    return pieces.After(lues, limite);
}
