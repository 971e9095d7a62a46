/*
 * Finds enrolled students whose name plus first names reduce to the same NameKey. homonymesDe
 * narrows the candidates in SQL with a pattern built from the keys, and can leave out one
 * matricule. It then recomputes each candidate's key here and keeps only exact matches. Existe,
 * Lignes and Question work on one name. Matricules and RefuserEnregistresEntreTemps work on a list
 * of keys: the first gives the matricules seen, and the second later refuses any namesake not
 * among them. SaveAskingAgainAboutNamesakes repeats a save until it goes through or the user
 * declines.
 */
#include "students/record/ElevesHomonymes.h"

#include "data/KVDataModuleU.h"
#include "data/text/NameKey.h"
#include "platform/sql/SqlRunner.h"

QString ElevesHomonymes::Cle(const QString& nom, const QString& prenom)
{
    // Name and first names are joined with no separator before keying. So "AB" + "C" and "A" +
    // "BC" give the same key.
    return NameKey::Of(nom + prenom);
}

bool ElevesHomonymes::MemeNom(const QString& nom, const QString& prenom, const QString& autreNom,
                              const QString& autrePrenom)
{
    return Cle(nom, prenom) == Cle(autreNom, autrePrenom);
}

namespace {

// The students bearing any of the names (their keys), rows written in the
// open transaction included. The server cannot make the keys; it sets aside
// the names holding a Latin letter or digit that none of the keys can come
// from (most of a year's names), and the keys of the rest are compared here:
// a question about a new student reads a handful of rows at 30,000 students.
SqlResult homonymesDe(const QStringList& cles, const QString& saufMatricule = {})
{
    // No keys means no query and an empty result.
    if (cles.isEmpty())
        return {};
    QString sql = QStringLiteral("SELECT P.mat, P.nom, P.pnom, E.idclasse FROM personne P, eleve E "
                                 "WHERE P.mat = E.mat");
    QVariantList values;
    // The pattern is built from all keys joined together. The SQL joins nom and pnom the way Cle
    // does, with a NULL pnom read as empty. An empty pattern adds no filter, so every enrolled
    // person is read.
    if (const QString foreign = NameKey::ForeignLettersPattern(cles.join(QString())); !foreign.isEmpty()) {
        sql += QStringLiteral(" AND CONCAT(P.nom, IF(P.pnom IS NULL, '', P.pnom)) NOT REGEXP ?");
        values.append(foreign);
    }
    // The default {} is null and excludes nobody. An empty but non-null string would add "E.mat <>
    // ''".
    if (!saufMatricule.isNull()) {
        sql += QStringLiteral(" AND E.mat <> ?");
        values.append(saufMatricule);
    }
    // ORDER BY P.mat gives every caller its rows in matricule order.
    const SqlResult candidates = KVDataModule->Year().run(sql + QStringLiteral(" ORDER BY P.mat"), values);
    const QSet<QString> wanted(cles.cbegin(), cles.cend());
    SqlResult found;
    found.columns = candidates.columns;
    found.rows = SqlRows(candidates.columns, 0);
    for (int i = 0; i < candidates.size(); ++i) {
        // The key is recomputed from each candidate's nom and pnom. The SQL filter alone does not
        // decide a match.
        if (!wanted.contains(ElevesHomonymes::Cle(candidates.text(i, QStringLiteral("nom")),
                                                   candidates.text(i, QStringLiteral("pnom")))))
            continue;
        // A kept row is copied column by column and then closed with endRow.
        for (int column = 0; column < candidates.columns.count(); ++column)
            found.rows.append(candidates.value(i, column));
        found.rows.endRow();
    }
    return found;
}

SqlResult homonymes(const QString& nom, const QString& prenom, const QString& saufMatricule)
{
    return homonymesDe({ElevesHomonymes::Cle(nom, prenom)}, saufMatricule);
}

QString ligne(const SqlResult& rows, int i)
{
    // For example "mat - nom pnom classe de idclasse", with the stored values in place of the
    // column names.
    return rows.text(i, QStringLiteral("mat")) + QStringLiteral(" - ") + rows.text(i, QStringLiteral("nom"))
           + QLatin1Char(' ') + rows.text(i, QStringLiteral("pnom")) + QStringLiteral(" classe de ")
           + rows.text(i, QStringLiteral("idclasse"));
}

} // namespace

bool ElevesHomonymes::Existe(const QString& nom, const QString& prenom)
{
    // No matricule is excluded, so the student being edited would count too.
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
    // An empty result is how callers learn there is nothing to ask.
    if (lignes.isEmpty())
        return {};
    QString text = QStringLiteral("Il esiste un ou plusieurs élèves ayant le même nom:\r\n");
    for (const QString& line : lignes)
        text += line + QStringLiteral("\r\n");
    return text + QStringLiteral("\r\nVoulez-vous quand même enregistrer cet élève?");
}

QSet<QString> ElevesHomonymes::Matricules(const QStringList& cles)
{
    // Matricules are collected with no exclusion. An empty key list gives an empty set.
    const SqlResult rows = homonymesDe(cles);
    QSet<QString> matricules;
    for (int i = 0; i < rows.size(); ++i)
        matricules.insert(rows.text(i, QStringLiteral("mat")));
    return matricules;
}

void ElevesHomonymes::RefuserEnregistresEntreTemps(const QStringList& cles, const QSet<QString>& vus)
{
    // Read again with no exclusion. Every namesake whose matricule is missing from vus was stored
    // after vus was read. For example, vus {A1} against rows A1 and B2 names only B2.
    const SqlResult rows = homonymesDe(cles);
    QStringList nouveaux;
    for (int i = 0; i < rows.size(); ++i) {
        if (!vus.contains(rows.text(i, QStringLiteral("mat"))))
            nouveaux.append(ligne(rows, i));
    }
    if (nouveaux.isEmpty())
        return;
    // This throws AppError itself, not NamesakeEnrolledMeanwhile, so the retry loop in
    // SaveAskingAgainAboutNamesakes does not catch it.
    throw AppError(QStringLiteral("Un autre poste vient d'enregistrer un élève du même nom qu'un élève à "
                                  "enregistrer :\r\n")
                   + nouveaux.join(QStringLiteral("\r\n"))
                   + QStringLiteral("\r\nRien n'a été enregistré. Recommencez pour répondre à la question sur "
                                    "ce nom."));
}

bool SaveAskingAgainAboutNamesakes(const std::function<void()>& save,
                                   const std::function<bool(const QString& question)>& accepted)
{
    // Each NamesakeEnrolledMeanwhile puts its message to accepted. True runs save again; false
    // returns false. Any other exception goes straight to the caller. The loop ends only on
    // success or a refusal.
    for (;;) {
        try {
            save();
            return true;
        } catch (const NamesakeEnrolledMeanwhile& meanwhile) {
            if (!accepted(meanwhile.message()))
                return false;
        }
    }
}
