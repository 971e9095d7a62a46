#include "fees/accounts/UnitFraisEleve.h"

#include "data/KVDataModuleU.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEleve.h"
#include "data/writes/StudentCascade.h"
#include "platform/sql/AppError.h"

#include <utility>

namespace {

const QString schedulePrefix = QStringLiteral("Une erreur est survenue :\r\n");
const QString standingPrefix = QStringLiteral("Une erreur est survenue : \r\n");
const QString marksPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");

// A whole schedule statement never carries more rows than this.
constexpr int scheduleBatchRows = 200;

SqlResult run(const QString& sql, const QVariantList& values = {})
{
    return KVDataModule->Year().run(sql, values);
}

// Runs work and re-raises any failure as the routine's own message: its fixed
// prefix followed by the cause (and the server's error number, so that a save
// that met a conflict can still be retried).
template <typename Work>
auto guarded(const QString& prefix, Work work) -> decltype(work())
{
    try {
        return work();
    } catch (const AppError& error) {
        throw AppError(prefix + error.message(), error.serverCode());
    } catch (const std::exception& error) {
        throw AppError(prefix + QString::fromLocal8Bit(error.what()));
    }
}

// Writes rows through multi-row INSERT statements.
void insertRows(const QString& header, const QString& rowPattern, const QList<QVariantList>& rows,
                int batchRows = 0)
{
    KVDataModule->Year().insertRows(header, rowPattern, rows, batchRows);
}

QString levelOf(const TCClasse& classe)
{
    return classe.GetCNiveau() ? classe.GetCNiveau()->GetCode() : QString();
}

// ---- mark placeholders, table by table; each answers whether it found
// something to copy (the later tables are only looked at when it did).

bool copyTestMarks(const QString& matricule, const QString& classe)
{
    const SqlResult tests = run(
        QStringLiteral("SELECT DISTINCT P.id "
                       "FROM config_nb_devoir_seq C, proportion_devoirs P, note N "
                       "WHERE C.id = P.idconfig AND P.id = N.id_proportion AND C.classe = ? "
                       "AND NOT EXISTS (SELECT 1 FROM note NN WHERE NN.eleve = ? "
                       "AND NN.id_proportion = N.id_proportion) "
                       // The tests his rows name, held until they are written.
                       "LOCK IN SHARE MODE"),
        {classe, matricule});
    QList<QVariantList> rows;
    for (int i = 0; i < tests.size(); ++i)
        rows.append({matricule, tests.value(i, QStringLiteral("id"))});
    insertRows(QStringLiteral("INSERT INTO NOTE (eleve, note, id_proportion, proportion) VALUES "),
               QStringLiteral("(?, 00.00, ?, 00.00)"), rows);
    return !rows.isEmpty();
}

bool copySequenceMarks(const QString& matricule, const QString& classe)
{
    // One row per subject and sequence; when classmates disagree on valide,
    // the greatest value is copied.
    const SqlResult marks = run(
        QStringLiteral("SELECT N.matiere, N.sequence, MAX(N.valide) AS valide "
                       "FROM Notes_sequentielles N, Eleve E "
                       "WHERE N.eleve = E.mat AND E.idClasse = ? AND N.eleve != ? "
                       "AND NOT EXISTS (SELECT 1 FROM Notes_sequentielles NN WHERE NN.eleve = ? "
                       "AND NN.matiere = N.matiere AND NN.sequence = N.sequence) "
                       "GROUP BY N.matiere, N.sequence"),
        {classe, matricule, matricule});
    QList<QVariantList> rows;
    for (int i = 0; i < marks.size(); ++i)
        rows.append({marks.value(i, QStringLiteral("matiere")), matricule,
                     marks.value(i, QStringLiteral("sequence")), marks.value(i, QStringLiteral("valide"))});
    insertRows(QStringLiteral("INSERT INTO NOTES_SEQUENTIELLES (matiere, eleve, sequence, note, dispense, valide) "
                              "VALUES "),
               QStringLiteral("(?, ?, ?, 00.00, '1', ?)"), rows);
    return !rows.isEmpty();
}

// The periods (sequences or terms) of an average table that the class's
// students have and the student lacks, each written as an average of -1.
bool copyAverages(const QString& table, const QString& period, const QString& header,
                  const QString& matricule, const QString& classe)
{
    const SqlResult periods = run(
        QStringLiteral("SELECT DISTINCT M.%2 AS period FROM %1 M INNER JOIN eleve E ON E.mat = M.eleve "
                       "WHERE E.idclasse = ? "
                       "AND NOT EXISTS (SELECT 1 FROM %1 MM WHERE MM.eleve = ? AND MM.%2 <=> M.%2)")
            .arg(table, period),
        {classe, matricule});
    QList<QVariantList> rows;
    for (int i = 0; i < periods.size(); ++i)
        rows.append({matricule, periods.value(i, QStringLiteral("period"))});
    insertRows(header, QStringLiteral("(?, -1, '0', ?)"), rows);
    return !rows.isEmpty();
}

void copyYearlyAverage(const QString& matricule, const QString& classe)
{
    // A student never gets a second yearly average.
    const SqlResult classmate = run(
        QStringLiteral("SELECT moyenne FROM Moyenne_An M, Eleve E "
                       "WHERE M.eleve = E.mat AND E.idClasse = ? AND M.eleve != ? "
                       "AND NOT EXISTS (SELECT 1 FROM Moyenne_An MM WHERE MM.eleve = ?) LIMIT 1"),
        {classe, matricule, matricule});
    if (!classmate.isEmpty())
        run(QStringLiteral("INSERT INTO Moyenne_An(eleve, moyenne, classe) VALUES (?, -1, '0')"), {matricule});
}

// What the class has of each kind of mark, in order, until a kind it has none of.
void copyMarks(const QString& matricule, const QString& classe)
{
    if (!copyTestMarks(matricule, classe) || !copySequenceMarks(matricule, classe))
        return;
    if (!copyAverages(QStringLiteral("moyenne_seq"), QStringLiteral("sequence"),
                      QStringLiteral("INSERT INTO Moyenne_Seq(eleve, moyenne, classe, sequence) VALUES "),
                      matricule, classe))
        return;
    copyAverages(QStringLiteral("moyenne_trim"), QStringLiteral("trimestre"),
                 QStringLiteral("INSERT INTO Moyenne_Trim(eleve, moyenne, classe,trimestre) VALUES "),
                 matricule, classe);
    copyYearlyAverage(matricule, classe);
}

} // namespace

void ParametrageDesFraisParEleve(const QStringList& ListeMatricules, const QString& CodeClasse)
{
    guarded(schedulePrefix, [&] {
        // One row per instalment, however many links the fee has to the level
        // (a link doubled by an earlier version's race charges it once), valid
        // when one of its links is.
        const SqlResult instalments = run(
            QStringLiteral("SELECT T.id, T.montant, IF(MAX(FN.etat = 'V'), 'V', 'A') AS etat "
                           "FROM niveau N INNER JOIN frais_niveau FN ON N.code = FN.code_niveau "
                           "INNER JOIN frais F ON F.id = FN.id_frais "
                           "INNER JOIN tranche T ON T.id_frais = F.id INNER JOIN classe C ON C.niv = N.code "
                           "WHERE FN.Optionnel = '0' AND C.code = ? "
                           "GROUP BY T.id, T.montant "
                           // Held until the rows naming them are written: an
                           // instalment or a fee deleted meanwhile waits.
                           "LOCK IN SHARE MODE"),
            {CodeClasse});
        QList<QVariantList> rows;
        for (int i = 0; i < instalments.size(); ++i) {
            for (const QString& matricule : ListeMatricules)
                rows.append({matricule, instalments.value(i, QStringLiteral("id")),
                             instalments.value(i, QStringLiteral("montant")),
                             instalments.value(i, QStringLiteral("etat"))});
        }
        insertRows(QStringLiteral("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) VALUES "),
                   QStringLiteral("(?, ?, ?, ?)"), rows, scheduleBatchRows);
    });
}

void TransfererFraisEleves(const QList<std::shared_ptr<TCEleve>>& ListeEleves, const TCClasse& ClasseSource,
                           const TCClasse& ClasseCible, QList<std::shared_ptr<TCEleve>>& Refuses,
                           QList<std::shared_ptr<TCEleve>>& Acceptes)
{
    guarded(schedulePrefix, [&] {
        const bool changesLevel = levelOf(ClasseSource) != levelOf(ClasseCible);
        QStringList toReschedule;
        for (const std::shared_ptr<TCEleve>& eleve : ListeEleves) {
            if (changesLevel && ADejaEffectuerUnVersement(eleve->GetMatricule())) {
                Refuses.append(eleve);
                continue;
            }
            Acceptes.append(eleve);
            if (changesLevel)
                toReschedule.append(eleve->GetMatricule());
        }
        // Only students without a valid receipt are rescheduled: what goes
        // is their old level's fee rows and cancelled receipts.
        for (const QString& matricule : std::as_const(toReschedule))
            StudentCascade::DeleteFeeRows(matricule);
        ParametrageDesFraisParEleve(toReschedule, ClasseCible.GetCode());
    });
}

bool ADejaEffectuerUnVersement(const QString& Matricule)
{
    return guarded(schedulePrefix, [&] {
        return !run(QStringLiteral("SELECT mat_eleve FROM recu R WHERE R.ETAT = 'V' AND R.MAT_ELEVE = ? LIMIT 1"),
                    {Matricule})
                    .isEmpty();
    });
}

bool EstEnRegle(const QString& Matricule)
{
    return guarded(standingPrefix, [&] { return TCEleve::IsEnRegle(Matricule, QString()); });
}

void InitialiserNotesEleve(const QString& Matricule)
{
    guarded(marksPrefix, [&] {
        const SqlResult student
            = run(QStringLiteral("SELECT E.idclasse FROM eleve E WHERE E.mat = ?"), {Matricule});
        if (student.size() != 1)
            throw AppError(QStringLiteral("Impossible de trouver un élève avec ce matricule : ") + Matricule);
        copyMarks(Matricule, student.text(QStringLiteral("idclasse")));
    });
}

void InitialiserNotesEleve(const QString& Matricule, const QString& CodeClasse)
{
    guarded(marksPrefix, [&] { copyMarks(Matricule, CodeClasse); });
}
