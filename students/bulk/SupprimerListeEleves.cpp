/*
 * Builds and runs the query behind the bulk deletion list. It takes the students of one class with
 * their person record and the sum of their valid receipts, filters them by a LIKE on the matricule
 * or on the displayed name, and maps each row into an EleveASupprimer.
 */
#include "students/bulk/SupprimerListeEleves.h"

#include "data/KVDataModuleU.h"

QList<EleveASupprimer> SupprimerListeEleves::Liste(const QString& codeClasse, Recherche recherche,
                                                     const QString& texte, bool sansVersement)
{
    // A correlated subquery used both as the listed amount and, with sansVersement, in the filter.
    // SUM over no valid receipt yields NULL, so the filter wraps it in COALESCE to treat such
    // students as having paid 0.
    static const QString paid = QStringLiteral(
        "(SELECT SUM(R.montant_du_versement) FROM recu R WHERE R.mat_eleve = E.mat AND R.etat = 'V')");
    // The same expression is listed and searched, so a name search matches the name as the grid
    // shows it.
    static const QString name = QStringLiteral("TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))");
    QString sql = QStringLiteral("SELECT E.mat, ") + name
                  + QStringLiteral(" AS nomp, P.nom, P.pnom, E.dnais, E.lnais, E.sexe, E.idclasse, "
                                   "IF(E.en_regle = '1', 'Oui', 'Non') AS en_regle, ")
                  + paid
                  + QStringLiteral(" AS montant_verse FROM eleve E, personne P WHERE E.mat = P.mat AND ")
                  + (recherche == Recherche::NomsEtPrenoms ? name : QStringLiteral("P.mat"))
                  + QStringLiteral(" LIKE ? AND E.idClasse = ?");
    if (sansVersement)
        sql += QStringLiteral(" AND COALESCE(") + paid + QStringLiteral(", 0) = 0");
    sql += QStringLiteral(" ORDER BY P.nom ASC, P.pnom ASC, E.dnais ASC, E.lnais ASC, E.en_regle ASC");

    // The text is wrapped in % on both sides so it may match anywhere: "ngo" becomes %ngo%.
    const QString pattern = QLatin1Char('%') + EscapeLikePattern(texte.trimmed()) + QLatin1Char('%');
    const SqlResult rows = KVDataModule->Year().run(sql, {pattern, codeClasse});
    QList<EleveASupprimer> eleves;
    for (int i = 0; i < rows.size(); ++i)
        eleves.append({rows.text(i, "mat"), rows.text(i, "nomp"), rows.value(i, "dnais").toDate(),
                       rows.text(i, "lnais"), rows.text(i, "sexe"), rows.text(i, "idclasse"),
                       rows.text(i, "en_regle"), rows.value(i, "montant_verse").toDouble()});
    return eleves;
}
