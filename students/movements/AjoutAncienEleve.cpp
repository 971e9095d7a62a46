/*
 * Re-enrols students of a former school year into the current one. The caller picks a former year
 * from the central list and turns it into its database name. Connecter opens a read-only
 * connection to that database, Liste and SansNotes read through it, and Deconnecter drops it.
 * Liste shows only students absent from the current year, with optional filters and a whitelisted
 * sort, and NiveauPropose suggests a level from a student's last decision. Inscrire copies the
 * chosen students' person, photo and student rows into the current year inside one guarded save,
 * then sets their fees and standing.
 */
#include "students/movements/AjoutAncienEleve.h"

#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/TableStatistics.h"
#include "data/ListOrder.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/YearStatements.h"
#include "data/LostReplyOutcome.h"
#include "data/SchoolYear.h"
#include "data/entities/UniteCNiveau.h"
#include "platform/sql/AppError.h"
#include "platform/sql/SqlRunner.h"
#include "fees/accounts/UnitFraisEleve.h"
#include "students/record/ElevesHomonymes.h"

#include <QSqlDatabase>

#include <algorithm>

namespace {

using YearStatements::run;

// The decision clauses, by the index of the decision list.
const QStringList decisionClauses = {
    QStringLiteral("AND D.decision LIKE '%Promu%' AND D.decision NOT LIKE '%Exclu%' "),
    QStringLiteral("AND D.decision LIKE '%Redouble%' AND D.decision NOT LIKE '%échec%' "),
    QStringLiteral("AND D.decision LIKE '%Redouble%' AND D.decision LIKE '%échec%' "),
    QStringLiteral("AND D.decision LIKE '%Exclu%' AND D.decision NOT LIKE '%échec%' "),
    QStringLiteral("AND D.decision LIKE '%Exclu%' AND D.decision LIKE '%échec%' "),
    QString(),
};
// This is the index of the empty clause at the end of decisionClauses, which filters nothing. The
// clauses follow the order of Decisions, so one index selects both.
constexpr int aucuneDecision = AjoutAncienEleve::AucuneDecision;

// The sort of the list: a column of its own, never a typed text.
QString orderBy(const QString& trich, const QString& trisens)
{
    // Only these columns can be sorted on. Anything else, an empty text included, falls back to
    // the name, so no text from the caller reaches the ORDER BY.
    static const QStringList columns = {QStringLiteral("nom"), QStringLiteral("E.mat"), QStringLiteral("nomp"),
                                        QStringLiteral("classe"), QStringLiteral("moyenne"),
                                        QStringLiteral("decision")};
    const QString column = columns.contains(trich) ? trich : QStringLiteral("nom");
    const QString direction = SqlSortDirection(trisens);
    // Ties are broken by name and then by matricule, leaving out the key already sorted on.
    // Sorting by classe gives "ORDER BY classe <direction>, nom ASC, E.mat ASC "; sorting by nom
    // adds only E.mat.
    QString tail = QStringLiteral(", nom ASC, E.mat ASC ");
    if (column == QStringLiteral("nom"))
        tail = QStringLiteral(", E.mat ASC ");
    else if (column == QStringLiteral("E.mat"))
        tail = QStringLiteral(", nom ASC ");
    return QStringLiteral("ORDER BY ") + column + QLatin1Char(' ') + direction + tail;
}

} // namespace

// Indexed by filtre.operateur; Liste uses ">=" for an index outside this list.
const QStringList AjoutAncienEleve::Operateurs
    = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};

const QStringList AjoutAncienEleve::Decisions
    = {QStringLiteral("Promu(e)"),          QStringLiteral("Redouble"),         QStringLiteral("Redouble si échec"),
       QStringLiteral("Exclue(e)"),         QStringLiteral("Exclu(e) si échec"), QStringLiteral("Aucune décision")};

QStringList AjoutAncienEleve::AnneesAnterieures(const QString& anneeCourante)
{
    // Returns every year but the current one, highest code first, with codes compared as text.
    const SqlResult rows = KVDataModule->Central().run(
        QStringLiteral("SELECT code, active FROM annee_scolaire\nWHERE code != ?\nORDER BY code desc"),
        {anneeCourante});
    QStringList codes;
    for (int i = 0; i < rows.size(); ++i)
        codes.append(rows.text(i, QStringLiteral("code")));
    return codes;
}

QString AjoutAncienEleve::BaseAnterieure(const QString& code)
{
    const SqlResult rows = KVDataModule->Central().run(
        QStringLiteral("SELECT code, active FROM annee_scolaire\nWHERE code = ?"), {code});
    // Returns an empty name unless exactly one row has that code and the code passes
    // IsSchoolYearCode; callers must treat an empty name as no database.
    if (rows.size() != 1 || !IsSchoolYearCode(rows.text(QStringLiteral("code"))))
        return QString();
    return YearDatabaseName(rows.text(QStringLiteral("code")));
}

void AjoutAncienEleve::Connecter(const QString& connexion, ConnectionSettings serveur, const QString& base)
{
    // serveur is a copy, so only this connection points at the former database.
    serveur.database = base;
    ApplyConnectionSettings(connexion, serveur);
    // This connection only ever reads: the server refuses any write on it.
    SqlRunner::SetSessionSetup(connexion, {QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"),
                                           QStringLiteral("SET SESSION TRANSACTION READ ONLY")});
    // Tried at once so that a wrong year is told now; its queries reopen it.
    SqlRunner::EnsureOpen(connexion);
    QSqlDatabase::database(connexion, false).close();
}

void AjoutAncienEleve::Deconnecter(const QString& connexion)
{
    // An unknown name is ignored, so a second call does nothing. The connection is closed before
    // removeDatabase drops its registration.
    if (!QSqlDatabase::contains(connexion))
        return;
    QSqlDatabase::database(connexion, false).close();
    QSqlDatabase::removeDatabase(connexion);
}

bool AjoutAncienEleve::SansNotes(const QString& connexion)
{
    // True when no decision row has a positive average or a non-blank decision, which includes an
    // empty table.
    return SqlRunner(connexion)
               .run(QStringLiteral("SELECT EXISTS (SELECT 1 FROM decision "
                                   "WHERE moyenne > 0 OR TRIM(COALESCE(decision, '')) <> '') AS n"))
               .value(QStringLiteral("n"))
               .toInt()
           == 0;
}

SqlResult AjoutAncienEleve::Liste(const QString& connexion, const QString& anneeCourante, const Filtre& filtre)
{
    QString sql = QStringLiteral(
        "SELECT E.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS nomp, P.nom, P.pnom, dnais, "
        "lnais, sexe, \n"
        "idclasse AS classe, C.niv as niveau, N.ordre, pere, mere, tuteur, D.moyenne, D.decision\n"
        "FROM eleve E INNER JOIN personne P ON P.mat = E.mat\n"
        "INNER JOIN classe C ON C.code = E.idClasse\n"
        "INNER JOIN niveau N ON N.code = C.niv\n"
        "LEFT JOIN decision D ON D.mat = E.mat\n");
    // Students already in the current year's eleve table are left out. The database name comes
    // from YearDatabaseName and is spliced into the text; every filter value is bound as a
    // parameter.
    sql += QStringLiteral("WHERE E.mat NOT IN (SELECT EE.mat FROM `%1`.eleve EE)\n")
               .arg(YearDatabaseName(anneeCourante));
    QVariantList values;
    if (!filtre.codeNiveau.isEmpty()) {
        sql += QStringLiteral("AND N.code = ?\n");
        values.append(filtre.codeNiveau);
    }
    if (!filtre.codeClasse.isEmpty()) {
        sql += QStringLiteral("AND C.code = ?\n");
        values.append(filtre.codeClasse);
    }
    const QString texte = filtre.texte.trimmed();
    if (!texte.isEmpty()) {
        // A matricule matches from its start, and a name matches anywhere inside it.
        if (filtre.parMatricule) {
            sql += QStringLiteral("AND UPPER(E.mat) LIKE ?\n");
            values.append(EscapeLikePattern(texte) + QStringLiteral("%"));
        } else {
            sql += QStringLiteral("AND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE ?\n");
            values.append(QStringLiteral("%") + EscapeLikePattern(texte) + QStringLiteral("%"));
        }
    }
    // The decision is clamped into 0..aucuneDecision. Choosing a decision also adds the average
    // test: decision 0, operateur 1 and moyenne 10 add "AND D.moyenne < ?" bound to 10, then the
    // Promu clause. Students with no decision row have a null average and fail that test. With
    // aucuneDecision neither clause filters, so they stay.
    const int decision = std::clamp(filtre.decision, 0, aucuneDecision);
    if (decision != aucuneDecision) {
        sql += QStringLiteral("AND D.moyenne ") + Operateurs.value(filtre.operateur, QStringLiteral(">="))
               + QStringLiteral(" ?\n");
        values.append(filtre.moyenne);
    }
    sql += decisionClauses[decision] + QLatin1Char('\n');
    return SqlRunner(connexion).run(sql + orderBy(filtre.trich, filtre.trisens), values);
}

// Copies one Liste row, without the average. A null dnais gives an invalid date and a null ordre
// gives 0.
AjoutAncienEleve::Ancien AjoutAncienEleve::FromRow(const SqlResult& rows, int row)
{
    const auto text = [&](const char* column) { return rows.text(row, QLatin1String(column)); };
    Ancien eleve;
    eleve.mat = text("mat");
    eleve.nom = text("nom");
    eleve.pnom = text("pnom");
    eleve.sexe = text("sexe");
    eleve.pere = text("pere");
    eleve.mere = text("mere");
    eleve.tuteur = text("tuteur");
    eleve.lnais = text("lnais");
    eleve.classe = text("classe");
    eleve.dnais = rows.value(row, QStringLiteral("dnais")).toDate();
    eleve.ordre = rows.value(row, QStringLiteral("ordre")).toInt();
    eleve.niveau = text("niveau");
    eleve.decision = text("decision");
    return eleve;
}

// Returns null when his former level code does not exist in the current year. Otherwise it keeps
// his own level, unless he was promoted and the level has a section. In that case it proposes the
// next level up, or his own again when there is none. The caller owns the result.
std::unique_ptr<TCNiveau> AjoutAncienEleve::NiveauPropose(const Ancien& eleve, const QString& anneeCourante)
{
    std::unique_ptr<TCNiveau> sien = TCNiveau::FindByCode(eleve.niveau, anneeCourante);
    // Promoted as the decision filter reads it: "Promu" without "Exclu".
    const bool promu = eleve.decision.contains(QStringLiteral("Promu"), Qt::CaseInsensitive)
                       && !eleve.decision.contains(QStringLiteral("Exclu"), Qt::CaseInsensitive);
    if (!sien || !promu || !sien->GetSection())
        return sien;
    std::unique_ptr<TCNiveau> suivant = TCNiveau::FindNiveauSuperieur(sien.get(), anneeCourante);
    return suivant ? std::move(suivant) : std::move(sien);
}

bool AjoutAncienEleve::DejaInscrit(const QString& matricule)
{
    // Inside a transaction the check reads with FOR UPDATE, which locks what it reads until that
    // transaction ends.
    const QString lock = KVDataModule->InTransaction() ? QStringLiteral(" FOR UPDATE") : QString();
    return !run(QStringLiteral("SELECT mat FROM eleve WHERE mat = ?") + lock, {matricule}).isEmpty();
}

QString AjoutAncienEleve::DejaInscritTexte(const Ancien& eleve)
{
    return QStringLiteral("L'élève ") + eleve.mat + QStringLiteral(" - ") + eleve.nom + QLatin1Char(' ') + eleve.pnom
           + QStringLiteral(" a déjà été inscrit cette année depuis un autre poste.");
}

namespace {

// The characters of a refused name a reader cannot check by eye, by their
// codes ("U+200B"): neither a letter, a digit, a plain space nor a printable
// ASCII sign.
QString unreadableCharacters(const QString& text)
{
    // Lists each code point outside letters, digits and printable ASCII once, in order of first
    // appearance, as U+ and at least four upper-case hex digits; a tab gives "U+0009".
    QStringList codes;
    for (const uint c : text.toUcs4()) {
        if (QChar::isLetterOrNumber(c) || (c >= 0x20 && c < 0x7F))
            continue;
        const QString code = QStringLiteral("U+%1").arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        if (!codes.contains(code))
            codes.append(code);
    }
    return codes.join(QStringLiteral(", "));
}

} // namespace

QString AjoutAncienEleve::NomRefuse(const Ancien& eleve)
{
    // Checks nom before pnom and reports only the first refused one, listing that text's
    // unreadable characters. An empty result means both are accepted.
    for (const QString& text : {eleve.nom, eleve.pnom}) {
        if (FalseNameRefusal(text).isEmpty())
            continue;
        return QStringLiteral("L'élève %1 ne peut pas être inscrit : son nom « %2 %3 » contient le caractère %4, qui "
                              "ne s'affiche pas tel quel (un caractère invisible ou de mise en forme, ou un accent "
                              "sans lettre). Rien n'a été enregistré ; sélectionnez-le seul, corrigez son nom ou son "
                              "prénom sous la liste, puis enregistrez de nouveau.")
            .arg(eleve.mat, eleve.nom, eleve.pnom, unreadableCharacters(text));
    }
    return {};
}

QStringList AjoutAncienEleve::Homonymes(const Ancien& eleve)
{
    return ElevesHomonymes::Lignes(eleve.nom, eleve.pnom);
}

namespace {

// Gives one key per student, in list order; Inscrire builds the same keys for its check at save
// time.
QStringList nameKeys(const QList<AjoutAncienEleve::Ancien>& eleves)
{
    QStringList keys;
    for (const AjoutAncienEleve::Ancien& eleve : eleves)
        keys.append(ElevesHomonymes::Cle(eleve.nom, eleve.pnom));
    return keys;
}

} // namespace

QSet<QString> AjoutAncienEleve::HomonymesVus(const QList<Ancien>& eleves)
{
    return ElevesHomonymes::Matricules(nameKeys(eleves));
}

QString AjoutAncienEleve::Inscrits(const QString& nombre, const QString& codeClasse)
{
    return nombre + QStringLiteral(" élève(s) ont bien été inscrits en classe de ") + codeClasse
           + QLatin1Char('.');
}

MarkedSaveOutcome AjoutAncienEleve::Inscrire(const QList<Ancien>& eleves, const QString& baseAnterieure,
                                             const QString& codeClasse, int ordreNouveau, int ordreAncien,
                                             const QString& login, const QString& mark,
                                             const std::optional<QSet<QString>>& homonymesVus)
{
    // The name is only ever one the central list gave; checked again as it becomes SQL.
    const QString base = QStringLiteral("`") + baseAnterieure + QStringLiteral("`");
    // The name must start with bd_ and come back unchanged from YearDatabaseName when the rest,
    // with underscores turned into slashes, is read as a year code. Anything else is refused
    // before any query is built.
    if (!baseAnterieure.startsWith(QStringLiteral("bd_"))
        || YearDatabaseName(baseAnterieure.mid(3).replace(QLatin1Char('_'), QLatin1Char('/'))) != baseAnterieure)
        throw AppError(QStringLiteral("Année scolaire antérieure incorrecte."));
    // One refused name stops the whole batch before anything is written.
    for (const Ancien& eleve : eleves) {
        if (const QString refus = NomRefuse(eleve); !refus.isEmpty())
            throw AppError(refus);
    }
    // The work runs under the mark, with a text telling the user to look for the students in the
    // class list before enrolling them again.
    const MarkedSaveOutcome outcome =
        SaveCall(Write::FormerStudentEnrolment, login)
            .OfWork(mark, QStringLiteral("Avant de les inscrire à nouveau, cherchez-les dans la liste de la classe ")
                              + codeClasse + QLatin1Char('.'))
            .Run([&](GuardedWrite& door) {
        // Their names as a new student's: a namesake saved meanwhile at
        // another desk, whom the user was not asked about, refuses them.
        const QStringList names = nameKeys(eleves);
        QStringList texts;
        for (const Ancien& eleve : eleves)
            texts << eleve.nom << eleve.pnom;
        door.Named(texts)
            .NamingLocked(SchoolRecord::Class(codeClasse))
            .GivingStudentNames(names,
                                [&] {
                                    if (!homonymesVus)
                                        return;
                                    // One of them enrolled meanwhile is told as such below.
                                    QSet<QString> known = *homonymesVus;
                                    for (const Ancien& eleve : eleves)
                                        known.insert(eleve.mat);
                                    ElevesHomonymes::RefuserEnregistresEntreTemps(names, known);
                                })
            .Enter();
        QStringList matricules;
        for (const Ancien& eleve : eleves) {
            // Checked again inside the work: a student enrolled meanwhile throws with
            // DejaInscritTexte, and his rows are never copied.
            if (DejaInscrit(eleve.mat))
                throw AppError(DejaInscritTexte(eleve));
            // His name as given: the former year's, or the school's correction.
            run(QStringLiteral("INSERT INTO Personne (mat, nom, pnom, nat, tel, adr, typ)\n"
                               "SELECT mat, ?, ?, nat, tel, adr, typ FROM %1.personne WHERE mat = ?")
                    .arg(base),
                {eleve.nom, eleve.pnom, eleve.mat});
            // A student with no photo in the former year gets no photo row.
            run(QStringLiteral("INSERT INTO Photos (matricule, photo)\n"
                               "SELECT matricule, photo FROM %1.photos WHERE matricule = ?")
                    .arg(base),
                {eleve.mat});
            // His former level's order is ordreAncien when positive, else the one read from his
            // row, and he repeats when the new order equals it: former 3 and new 3 give redoublant
            // "1", new 4 gives "0". He starts not in good standing with nothing paid, and an
            // invalid birth date is stored as a typed null.
            const int ancien = ordreAncien > 0 ? ordreAncien : eleve.ordre;
            run(QStringLiteral("INSERT INTO eleve (mat, sexe, pere, mere, tuteur, dnais, lnais, idClasse, "
                               "enregistre_par, redoublant, en_regle, montant_verse)\n"
                               "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', 0.0)"),
                {eleve.mat, eleve.sexe, eleve.pere, eleve.mere, eleve.tuteur,
                 eleve.dnais.isValid() ? QVariant(eleve.dnais) : QVariant(QMetaType(QMetaType::QDate)), eleve.lnais,
                 codeClasse, login, ordreNouveau == ancien ? QStringLiteral("1") : QStringLiteral("0")});
            matricules.append(eleve.mat);
            JournalWriter::UpdateJournal(login,
                                         QStringLiteral("Ajout de l'élève (Ancien Elève) : ") + eleve.mat
                                             + QStringLiteral(" - ") + eleve.nom + QLatin1Char(' ') + eleve.pnom
                                             + QStringLiteral("\r\n en classe de ") + codeClasse,
                                         QStringLiteral("Ajout"), QStringLiteral("Gestion des eleves"));
        }
        // Fees are set for the whole batch only once every row exists; standing is then computed
        // from them.
        ParametrageDesFraisParEleve(matricules, codeClasse);
        // What they now owe decides their standing.
        for (const QString& matricule : std::as_const(matricules))
            if (EstEnRegle(matricule))
                run(QStringLiteral("UPDATE eleve SET en_regle = '1' WHERE mat = ?"), {matricule});
        // The count, as a string, is the result of the work.
        return QString::number(matricules.size());
    });
    // Refreshes the tables' statistics for every outcome except SavedBefore.
    if (outcome.how != MarkedSaveOutcome::How::SavedBefore)
        AnalyzeYearTables({QStringLiteral("personne"), QStringLiteral("photos"), QStringLiteral("eleve"),
                           QStringLiteral("tranche_eleve"), QStringLiteral("solde_eleve_frais")});
    return outcome;
}
