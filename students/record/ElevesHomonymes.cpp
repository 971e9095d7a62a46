#include "students/record/ElevesHomonymes.h"

#include "data/KVDataModuleU.h"

QString ElevesHomonymes::Cle(const QString& nom, const QString& prenom)
{
    return QString(nom + prenom).remove(QLatin1Char(' '));
}

namespace {

SqlResult homonymes(const QString& nom, const QString& prenom, const QString& saufMatricule)
{
    QString sql = QStringLiteral(
        "SELECT P.mat, P.nom, P.pnom, E.idclasse FROM personne P, eleve E "
        "WHERE REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, '', P.pnom)), ' ', '') = ? AND P.mat = E.mat");
    QVariantList values{ElevesHomonymes::Cle(nom, prenom)};
    if (!saufMatricule.isNull()) {
        sql += QStringLiteral(" AND E.mat <> ?");
        values.append(saufMatricule);
    }
    return KVDataModule->Year().run(sql, values);
}

} // namespace

bool ElevesHomonymes::Existe(const QString& nom, const QString& prenom)
{
    return !homonymes(nom, prenom, {}).isEmpty();
}

QString ElevesHomonymes::Question(const QString& nom, const QString& prenom, const QString& saufMatricule)
{
    const SqlResult rows = homonymes(nom, prenom, saufMatricule);
    if (rows.isEmpty())
        return {};
    QString text = QStringLiteral("Il esiste un ou plusieurs élèves ayant le même nom:\r\n");
    for (int i = 0; i < rows.size(); ++i)
        text += rows.text(i, QStringLiteral("mat")) + QStringLiteral(" - ") + rows.text(i, QStringLiteral("nom"))
                + QLatin1Char(' ') + rows.text(i, QStringLiteral("pnom")) + QStringLiteral(" classe de ")
                + rows.text(i, QStringLiteral("idclasse")) + QStringLiteral("\r\n");
    return text + QStringLiteral("\r\nVoulez-vous quand même enregistrer cet élève?");
}
