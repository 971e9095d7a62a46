/*
 * Builds the SQL that selects students for the lists, with the ordering, titles and export columns
 * that go with it. Selection assembles one query from a Critere and appends each bound value to
 * the caller's list in the order of its placeholder. Lire runs that query on the year database
 * with the name order added. Titre names a list from the same Critere, and ColonnesExport names
 * the result's columns as Selection aliases them.
 */
#include "students/lists/ListeDesEleves.h"

#include "data/KVDataModuleU.h"
#include "data/SchoolYear.h"
#include "platform/sql/AppError.h"

#include <QStringList>

namespace {

// A student is new when his matricule is absent from the previous year's
// enrolment table, whatever his class then. Nothing is added when that year
// is not registered: everybody counts as new.
QString newStudentsCondition(const QString& annee)
{
    // The code is checked first, since the previous year's database name is built from it.
    if (!IsSchoolYearCode(annee))
        throw AppError(QStringLiteral("Année scolaire invalide : ") + annee);
    const int first = annee.left(4).toInt();
    // "2024/2025" gives first 2024 and previous "2023/2024".
    const QString previous = QString::number(first - 1) + QLatin1Char('/') + QString::number(first);
    const SqlResult registered = KVDataModule->Central().run(
        QStringLiteral("SELECT code FROM annee_scolaire WHERE code = ?"), {previous});
    // A previous year unknown to the central table adds no condition, so every student lists as
    // new.
    if (registered.isEmpty())
        return {};
    // The database name is made from a checked year code only.
    const QString database = YearDatabaseName(previous);
    // A registered year whose database is absent throws rather than list everyone as new.
    const SqlResult exists = KVDataModule->Year().run(
        QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"), {database});
    if (exists.isEmpty())
        throw AppError(QStringLiteral("La base de données de l'année scolaire ") + previous
                       + QStringLiteral(" est introuvable : impossible de savoir quels élèves sont nouveaux."));
    // The subquery's own alias E hides the outer one, so it reads the previous year's eleve. It
    // ends in \r\n like every other piece.
    return QStringLiteral("AND E.mat NOT IN (SELECT E.mat FROM `") + database + QStringLiteral("`.eleve E)\r\n");
}

} // namespace

// Bound values are appended in the order their placeholders appear: section, then level, then
// class.
QString ListeDesEleves::Selection(const Critere& critere, QVariantList& values, bool namesLead)
{
    // Read by names, the server walks the names' index in the list's order
    // and stops at the piece's end, instead of sorting the whole school
    // first; one class is quicker found by its own key and sorted.
    QString sql = QStringLiteral(
        "SELECT %1S.id AS id_section, S.libelle AS nom_section, N.code AS niveau, E.mat, P.nom, P.pnom, dnais, P.tel,\r\n"
        "lnais, pere, mere, tuteur, idClasse AS classe, sexe, redoublant\r\n"
        "%2\r\n")
        .arg(namesLead ? QStringLiteral("STRAIGHT_JOIN ") : QString(),
             namesLead ? QStringLiteral("FROM personne P FORCE INDEX (personne_nom) INNER JOIN eleve E ON E.mat = P.mat")
                       : QStringLiteral("FROM eleve E INNER JOIN personne P ON E.mat = P.mat"));
    sql += QStringLiteral(
        "INNER JOIN classe C ON E.idclasse = C.code INNER JOIN niveau N ON N.code = C.niv\r\n"
        "INNER JOIN section S ON S.id = N.id_section\r\n");
    // The photos join is added only for SansPhoto. A student with no photos row, or a null photo,
    // then passes the IS NULL test below.
    if (critere.SansPhoto)
        sql += QStringLiteral("LEFT JOIN photos PH ON PH.matricule = E.mat\r\n");
    // Excluded students never appear; every later filter is ANDed onto this one.
    sql += QStringLiteral("WHERE E.exclu = '0'\r\n");
    // A zero section id, or an empty level or class code, sets no filter; several set criteria
    // narrow together.
    if (critere.IdSection != 0) {
        sql += QStringLiteral("AND S.id = ?\r\n");
        values.append(critere.IdSection);
    }
    if (!critere.CodeNiveau.isEmpty()) {
        sql += QStringLiteral("AND N.code = ?\r\n");
        values.append(critere.CodeNiveau);
    }
    if (!critere.CodeClasse.isEmpty()) {
        sql += QStringLiteral("AND C.code = ?\r\n");
        values.append(critere.CodeClasse);
    }
    // Any other Document adds no payment or novelty filter.
    switch (critere.Document) {
    case EnRegle:
        sql += QStringLiteral("AND E.en_regle = '1'\r\n");
        break;
    case Insolvables:
        sql += QStringLiteral("AND E.en_regle = '0'\r\n");
        break;
    case Nouveaux:
        // May throw AppError for a bad year code or a missing previous-year database.
        sql += newStudentsCondition(critere.Annee);
        break;
    default:
        break;
    }
    if (critere.SansPhoto)
        sql += QStringLiteral("AND PH.photo IS NULL\r\n");
    return sql;
}

QList<SortKey> ListeDesEleves::Ordre()
{
    // The matricule orders namesakes, so that the list reads the same each
    // time and in pieces as at once.
    return {{QStringLiteral("P.nom"), QStringLiteral("nom")},
            {QStringLiteral("P.pnom"), QStringLiteral("pnom")},
            {QStringLiteral("P.mat"), QStringLiteral("mat")}};
}

SqlResult ListeDesEleves::Lire(const Critere& critere)
{
    QVariantList values;
    // Selection with its default join order, sorted by name, first names, then matricule.
    const QString sql = Selection(critere, values) + ListPieces::OrderBy(Ordre());
    return KVDataModule->Year().run(sql, values);
}

QString ListeDesEleves::Titre(const Critere& c)
{
    // Per list: a class, a level, a section, nothing chosen.
    static const QStringList prefixes[] = {
        {QStringLiteral("Liste provisoire des élèves en classe de : "),
         QStringLiteral("Liste provisoire des élèves dans le niveau : "),
         QStringLiteral("Liste provisoire des élèves de la section : "), QStringLiteral("Liste provisoire des élèves")},
        {QStringLiteral("Liste des élèves inscrits en classe de :"),
         QStringLiteral("Liste des élèves inscrits dans le niveau :"),
         QStringLiteral("Liste des élèves inscrits dans la section : "), QStringLiteral("Liste des élèves inscrits")},
        {QStringLiteral("Liste des élèves insolvables en classe de :"),
         QStringLiteral("Liste des insolvables dans le niveau :"),
         QStringLiteral("Liste des insolvables dans la section : "), QStringLiteral("Liste des insolvables")},
        {QStringLiteral("Liste des nouveaux élèves en classe de :"),
         QStringLiteral("Liste des nouveaux élèves  dans le niveau :"),
         QStringLiteral("Liste des nouveaux élèves dans la section : "), QStringLiteral("Liste des nouveaux élèves")},
    };
    // Document picks the row, clamped to 0..3. The most specific criterion picks the entry: a
    // class code wins even when a level and section are set too.
    const QStringList& p = prefixes[qBound(0, c.Document, 3)];
    QString title;
    if (!c.CodeClasse.isEmpty())
        title = p[0] + c.CodeClasse + QStringLiteral(" - ") + c.LibelleClasse;
    else if (!c.CodeNiveau.isEmpty())
        title = p[1] + c.CodeNiveau + QStringLiteral(" - ") + c.NomNiveau;
    else if (c.IdSection != 0)
        title = p[2] + c.LibelleSection;
    else
        title = p[3];
    return c.SansPhoto ? title + QStringLiteral(" : Elèves sans photo") : title;
}

QString ListeDesEleves::Parent(const QVariant& pere, const QVariant& mere, const QVariant& tuteur)
{
    // Only null falls through: a non-null empty father's name is returned as it is.
    if (!pere.isNull())
        return pere.toString();
    if (!mere.isNull())
        return mere.toString();
    return tuteur.toString();
}

QString ListeDesEleves::NomFichierExport(const QDateTime& moment, int aleatoire)
{
    // aleatoire is padded to three digits, so 7 gives _007; a value over 999 keeps all its digits.
    return QStringLiteral("LISTE_") + moment.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QLatin1Char('_')
           + QStringLiteral("%1").arg(aleatoire, 3, 10, QLatin1Char('0'));
}

QList<ExportColumn> ListeDesEleves::ColonnesExport()
{
    // Each key is a column as Selection names it: classe is idClasse, niveau is N.code,
    // nom_section and id_section the section's label and id.
    return {{QStringLiteral("mat"), QStringLiteral("Matricule")},
            {QStringLiteral("nom"), QStringLiteral("Nom(s)")},
            {QStringLiteral("pnom"), QStringLiteral("Prénom(s)")},
            {QStringLiteral("sexe"), QStringLiteral("Sexe")},
            {QStringLiteral("redoublant"), QStringLiteral("Redoublant")},
            {QStringLiteral("dnais"), QStringLiteral("Né(e) le")},
            {QStringLiteral("lnais"), QStringLiteral("Lieu de naissance")},
            {QStringLiteral("pere"), QStringLiteral("Père")},
            {QStringLiteral("mere"), QStringLiteral("Mère")},
            {QStringLiteral("tuteur"), QStringLiteral("Tuteur")},
            {QStringLiteral("tel"), QStringLiteral("Contact")},
            {QStringLiteral("classe"), QStringLiteral("Classe")},
            {QStringLiteral("niveau"), QStringLiteral("Niveau")},
            {QStringLiteral("nom_section"), QStringLiteral("Section")},
            {QStringLiteral("id_section"), QStringLiteral("N° de la section")}};
}
