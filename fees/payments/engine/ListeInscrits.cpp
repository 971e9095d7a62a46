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

QString ListeInscrits::OrdreDeTri(const QString& trich, const QString& trisens)
{
    // The direction becomes one of two keywords: it is never copied from the field.
    const QString sens = trisens.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0 ? QStringLiteral("desc")
                                                                                          : QStringLiteral("asc");
    if (trich == QLatin1String("mat"))
        return QStringLiteral("ORDER BY E.mat %1, P.nom asc, pnom asc").arg(sens);
    if (trich == QLatin1String("nom"))
        return QStringLiteral("ORDER BY P.nom %1, pnom asc, E.mat asc").arg(sens);
    if (trich == QLatin1String("pnom"))
        return QStringLiteral("ORDER BY P.pnom %1, pnom asc, E.mat asc").arg(sens);
    return QStringLiteral("ORDER BY P.nom asc, pnom asc, E.mat asc");
}

SqlResult ListeInscrits::Liste(const ListeInscritsCriteres& criteres)
{
    QString sql = QStringLiteral(
        "SELECT E.mat, P.nom, P.pnom, lnais, dnais, montant_verse, C.lib, N.code AS niveau, C.code AS code_classe\r\n"
        "FROM  eleve E, personne P, Classe C, niveau N\r\n"
        "WHERE  E.mat = P.mat AND E.idclasse = C.code AND C.niv = N.code  AND E.exclu = '0' ");
    QVariantList values;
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
    sql += QStringLiteral("\r\n") + OrdreDeTri(criteres.Trich, criteres.Trisens);
    return KVDataModule->Year().run(sql, values);
}
