#include "students/record/ElevesHomonymes.h"

#include "data/KVDataModuleU.h"
#include "platform/sql/SqlRunner.h"

QString ElevesHomonymes::Cle(const QString& nom, const QString& prenom)
{
    return QString(nom + prenom).remove(QLatin1Char(' '));
}

bool ElevesHomonymes::MemeNom(const QString& nom, const QString& prenom, const QString& autreNom,
                              const QString& autrePrenom)
{
    return Cle(nom, prenom).compare(Cle(autreNom, autrePrenom), Qt::CaseInsensitive) == 0;
}

namespace {

const QString namesakeColumns = QStringLiteral("SELECT P.mat, P.nom, P.pnom, E.idclasse FROM personne P, eleve E "
                                               "WHERE P.mat = E.mat AND REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, "
                                               "'', P.pnom)), ' ', '') ");

SqlResult homonymes(const QString& nom, const QString& prenom, const QString& saufMatricule)
{
    QString sql = namesakeColumns + QStringLiteral("= ?");
    QVariantList values{ElevesHomonymes::Cle(nom, prenom)};
    if (!saufMatricule.isNull()) {
        sql += QStringLiteral(" AND E.mat <> ?");
        values.append(saufMatricule);
    }
    return KVDataModule->Year().run(sql, values);
}

SqlResult homonymesDe(const QStringList& cles)
{
    if (cles.isEmpty())
        return {};
    return KVDataModule->Year().run(
        namesakeColumns + QStringLiteral("IN (%1)").arg(Placeholders(int(cles.size()))),
        QVariantList(cles.cbegin(), cles.cend()));
}

QString ligne(const SqlResult& rows, int i)
{
    return rows.text(i, QStringLiteral("mat")) + QStringLiteral(" - ") + rows.text(i, QStringLiteral("nom"))
           + QLatin1Char(' ') + rows.text(i, QStringLiteral("pnom")) + QStringLiteral(" classe de ")
           + rows.text(i, QStringLiteral("idclasse"));
}

} // namespace

bool ElevesHomonymes::Existe(const QString& nom, const QString& prenom)
{
    return !homonymes(nom, prenom, {}).isEmpty();
}

QStringList ElevesHomonymes::Lignes(const QString& nom, const QString& prenom, const QString& saufMatricule)
{
    const SqlResult rows = homonymes(nom, prenom, saufMatricule);
    QStringList lignes;
    for (int i = 0; i < rows.size(); ++i)
        lignes.append(ligne(rows, i));
    return lignes;
}

QString ElevesHomonymes::Question(const QString& nom, const QString& prenom, const QString& saufMatricule)
{
    const QStringList lignes = Lignes(nom, prenom, saufMatricule);
    if (lignes.isEmpty())
        return {};
    QString text = QStringLiteral("Il esiste un ou plusieurs élèves ayant le même nom:\r\n");
    for (const QString& line : lignes)
        text += line + QStringLiteral("\r\n");
    return text + QStringLiteral("\r\nVoulez-vous quand même enregistrer cet élève?");
}

QSet<QString> ElevesHomonymes::Matricules(const QStringList& cles)
{
    const SqlResult rows = homonymesDe(cles);
    QSet<QString> matricules;
    for (int i = 0; i < rows.size(); ++i)
        matricules.insert(rows.text(i, QStringLiteral("mat")));
    return matricules;
}

void ElevesHomonymes::RefuserEnregistresEntreTemps(const QStringList& cles, const QSet<QString>& vus)
{
    const SqlResult rows = homonymesDe(cles);
    QStringList nouveaux;
    for (int i = 0; i < rows.size(); ++i) {
        if (!vus.contains(rows.text(i, QStringLiteral("mat"))))
            nouveaux.append(ligne(rows, i));
    }
    if (nouveaux.isEmpty())
        return;
    throw AppError(QStringLiteral("Un autre poste vient d'enregistrer un élève du même nom qu'un élève à "
                                  "enregistrer :\r\n")
                   + nouveaux.join(QStringLiteral("\r\n"))
                   + QStringLiteral("\r\nRien n'a été enregistré. Recommencez pour répondre à la question sur "
                                    "ce nom."));
}
