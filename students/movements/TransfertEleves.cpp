/*
 * Moves students from one class to another in one save: their fees first, then their class, their
 * marks, their standing and a journal row. Correspondance matches each source test, sequence by
 * sequence and subject by subject, to a destination test of the same title. Transferer locks the
 * students and the matched destination tests, repoints matched marks and deletes the marks on
 * unmatched tests. Only the students in acceptes change class; the others are returned in refuses
 * for Resume to report. The helpers in the anonymous namespace build value lists whose order
 * follows the order of the ? placeholders in each SQL text.
 */
#include "students/movements/TransfertEleves.h"

#include "data/SchoolRecord.h"
#include "data/RecordChangedElsewhere.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/YearStatements.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCEleve.h"
#include "fees/accounts/StandingsFromTest.h"
#include "fees/accounts/StudentRowLock.h"
#include "fees/accounts/UnitFraisEleve.h"
#include "platform/sql/AppError.h"

namespace {

using YearStatements::run;

// Joins each test to its configuration row, which carries the class, subject and sequence used to
// find tests.
const QString testsJoin = QStringLiteral("INNER JOIN config_nb_devoir_seq CN ON CN.id = PD.idconfig\n");

QStringList matriculesOf(const QList<std::shared_ptr<TCEleve>>& eleves)
{
    QStringList matricules;
    for (const auto& eleve : eleves)
        matricules.append(eleve->GetMatricule());
    return matricules;
}

// The students as the journal names them: ('12A001', '12A002').
QString quotedList(const QStringList& matricules)
{
    QStringList quoted;
    // Takes each matricule by value so it can be changed in place. Each quote is doubled: O'NEIL
    // becomes 'O''NEIL', keeping the journal text well formed.
    for (QString matricule : matricules)
        quoted.append(QLatin1Char('\'') + matricule.replace(QLatin1Char('\''), QStringLiteral("''"))
                      + QLatin1Char('\''));
    return QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Returns the values in placeholder order: first, then one per matricule, then last. For example,
// ({"6B"}, [A, B]) gives ["6B", A, B] for "idclasse = ? WHERE mat IN (?, ?)".
QVariantList values(const QVariantList& first, const QStringList& matricules, const QVariantList& last = {})
{
    QVariantList all = first;
    for (const QString& matricule : matricules)
        all.append(matricule);
    return all + last;
}

QVariantList idValues(const QList<int>& ids)
{
    QVariantList all;
    for (int id : ids)
        all.append(id);
    return all;
}

// The destination's tests their marks move to, read when the form matched
// them, held until the commit: one deleted meanwhile by the marks program
// refuses the transfer rather than leave marks naming a test that is gone.
void lockDestinationTests(const TransfertEleves::CorrespondanceNotes& notes)
{
    QList<int> ids;
    // Keeps distinct destination ids, since two source tests may share a destination test: the
    // pairs (10,20), (11,20) and (12,21) give ids 20 and 21.
    for (const auto& pair : notes.paires)
        if (!ids.contains(pair.second))
            ids.append(pair.second);
    // With no pairs, there is nothing to hold.
    if (ids.isEmpty())
        return;
    const SqlResult held = run(
        QStringLiteral("SELECT id FROM proportion_devoirs WHERE id IN (%1) LOCK IN SHARE MODE")
            .arg(Placeholders(int(ids.size()))),
        idValues(ids));
    // Fewer rows than ids means a test is gone: with 20 and 21 asked and 21 deleted, 1 row comes
    // back for 2 ids.
    if (held.size() != ids.size())
        throw AppError(QStringLiteral("Un devoir de la classe de destination a été supprimé depuis un autre poste : "
                                      "rien n'a été enregistré. Rouvrez le transfert."));
}

// The students' rows locked (one deleted meanwhile refuses the transfer),
// each found still in the class he is moved from.
void lockStudentsInSource(const QStringList& matricules, const QString& source)
{
    LockStudentRows(matricules);
    if (matricules.isEmpty())
        return;
    const SqlResult rows = run(QStringLiteral("SELECT mat, idclasse FROM eleve WHERE mat IN (%1)")
                                   .arg(Placeholders(int(matricules.size()))),
                               values({}, matricules));
    // Only the rows found are checked; a deleted student's row has already refused the transfer at
    // the lock.
    for (int row = 0; row < rows.size(); ++row)
        if (rows.text(row, "idclasse") != source)
            throw RecordChangedElsewhere(TransfertEleves::EleveDeplace);
}

void moveMarks(const TransfertEleves::CorrespondanceNotes& notes, const QStringList& matricules,
               const QString& destination)
{
    // Locked before any mark is repointed, so no UPDATE points marks at a test that is gone.
    lockDestinationTests(notes);
    const QString students = Placeholders(int(matricules.size()));
    // Each pair repoints only these students' marks from the source test to the destination test;
    // other students' marks on the same test stay.
    for (const auto& [oldId, newId] : notes.paires)
        run(QStringLiteral("UPDATE note SET id_proportion = ? WHERE id_proportion = ? AND eleve IN (%1)").arg(students),
            values({newId, oldId}, matricules));
    // When every test is matched, there is nothing to delete.
    if (notes.sansCorrespondance.isEmpty())
        return;
    const QString tests = Placeholders(int(notes.sansCorrespondance.size()));
    // Drops the sequence results for subjects with no test configured in the destination class.
    // The parameters follow the SQL: the matricules first, then the destination's code.
    run(QStringLiteral("DELETE FROM notes_sequentielles WHERE eleve IN (%1)\nAND matiere NOT IN (\n"
                       "SELECT matiere FROM config_nb_devoir_seq cd\n"
                       "INNER JOIN proportion_devoirs pd ON pd.idconfig = cd.id\nWHERE cd.classe = ?)")
            .arg(students),
        values({}, matricules, {destination}));
    // Modification rows are deleted first because their subquery finds them through the note rows,
    // which the next statement removes.
    run(QStringLiteral("DELETE FROM modifications_notes WHERE id_note IN\n"
                       "(SELECT id FROM note WHERE id_proportion IN (%1) AND eleve IN (%2))")
            .arg(tests, students),
        idValues(notes.sansCorrespondance) + values({}, matricules));
    // Marks on unmatched tests are deleted, not left pointing at a test of the source class.
    run(QStringLiteral("DELETE FROM note WHERE id_proportion IN (%1) AND eleve IN (%2)").arg(tests, students),
        idValues(notes.sansCorrespondance) + values({}, matricules));
}

} // namespace

QStringList TransfertEleves::MatieresDeClasse(const QString& codeClasse)
{
    const SqlResult rows = run(QStringLiteral("SELECT matiere FROM classe_matiere WHERE classe = ?"), {codeClasse});
    QStringList matieres;
    for (int i = 0; i < rows.size(); ++i)
        matieres.append(rows.text(i, QStringLiteral("matiere")));
    return matieres;
}

TransfertEleves::CorrespondanceNotes TransfertEleves::Correspondance(const QString& source,
                                                                     const QString& destination,
                                                                     const QStringList& matieresSource,
                                                                     const QStringList& matieresDestination)
{
    CorrespondanceNotes notes;
    // Sequences 1 to 6 are scanned; a test of any other sequence number is neither matched nor
    // listed as unmatched.
    for (int sequence = 1; sequence <= 6; ++sequence) {
        const QString seq = QString::number(sequence);
        for (const QString& matiere : matieresSource) {
            const SqlResult tests = run(QStringLiteral("SELECT PD.id, PD.intitule FROM proportion_devoirs PD\n")
                                            + testsJoin
                                            + QStringLiteral("WHERE CN.classe = ? AND CN.matiere = ? AND "
                                                             "CN.sequence = ?\nORDER BY PD.id"),
                                        {source, matiere, seq});
            for (int i = 0; i < tests.size(); ++i) {
                const int id = tests.value(i, QStringLiteral("id")).toInt();
                // For a subject the destination does not teach, each of its tests is unmatched,
                // and moveMarks deletes the marks on them.
                if (!matieresDestination.contains(matiere)) {
                    notes.sansCorrespondance.append(id);
                    continue;
                }
                // Example: source 6A, maths, sequence 2, "Devoir 1" with id 40. If 6B has "Devoir
                // 1" in maths, sequence 2, with id 75, the pair (40, 75) is kept; otherwise 40
                // goes to the unmatched list.
                const SqlResult target = run(
                    QStringLiteral("SELECT PD.id FROM proportion_devoirs PD\n") + testsJoin
                        + QStringLiteral("WHERE CN.classe = ? AND CN.matiere = ? AND CN.sequence = ? AND "
                                         "intitule = ?\nORDER BY PD.id"),
                    {destination, matiere, seq, tests.value(i, QStringLiteral("intitule"))});
                if (target.isEmpty())
                    notes.sansCorrespondance.append(id);
                else
                    notes.paires.append({id, target.value(QStringLiteral("id")).toInt()});
            }
        }
    }
    return notes;
}

TransfertEleves::Resultat TransfertEleves::Transferer(const QList<std::shared_ptr<TCEleve>>& eleves,
                                                      const TCClasse& source, const TCClasse& destination,
                                                      const CorrespondanceNotes& notes, const QString& login,
                                                      const QString& annee, const std::function<void()>& apresFrais)
{
    Resultat resultat;
    // The destination class is named and the students are locked and checked before any write in
    // the body.
    SaveCall(Write::StudentTransfer, login).Run([&](GuardedWrite& door) {
        // The class they go to, chosen when the form opened, may have been
        // deleted since. Whoever pays for one of them then waits until the
        // move ends, and the receipt test below sees every payment already
        // committed; each must still be in the class the list showed him in.
        door.Naming(SchoolRecord::Class(destination.GetCode()))
            .Checking([&] { lockStudentsInSource(matriculesOf(eleves), source.GetCode()); })
            .Enter();
        // Cleared at the start of the body, so the lists never carry students from an earlier pass
        // of it.
        resultat = {};
        // Fills the two lists of resultat; only the students in acceptes change class below.
        TransfererFraisEleves(eleves, source, destination, resultat.refuses, resultat.acceptes);
        // An optional hook run after the fees and before the class change; the form passes none.
        if (apresFrais)
            apresFrais();
        // With nobody accepted, the class, the marks, the standing and the journal stay untouched.
        if (resultat.acceptes.isEmpty())
            return;
        const QStringList moved = matriculesOf(resultat.acceptes);
        run(QStringLiteral("UPDATE eleve SET idclasse = ? WHERE mat IN (%1)").arg(Placeholders(int(moved.size()))),
            values({destination.GetCode()}, moved));
        // Marks move only for the moved students, once their class row has changed.
        moveMarks(notes, moved, destination.GetCode());
        // Their fees may have changed with the level: what they owe decides again.
        SetStandingsFromTest(moved, annee);
        // One journal row covers the whole group and names the moved students, for example
        // ('12A001', '12A002').
        JournalWriter::UpdateJournal(login,
                                     QStringLiteral("Transfert des élèves ") + quotedList(moved)
                                         + QStringLiteral(" de la classe de ") + source.GetCode()
                                         + QStringLiteral(" vers la classe de ") + destination.GetCode(),
                                     QStringLiteral("Modification"), QStringLiteral("Gestion des eleves"));
    });
    return resultat;
}

QString TransfertEleves::Resume(int rassembles, const QList<std::shared_ptr<TCEleve>>& refuses)
{
    // Example: 5 asked with 2 refused gives 5, 3 and 2, followed by one line per refused student
    // and the instruction.
    QString text = QStringLiteral("Nombre d'élèves à transférer : %1\r\nNombre d'élèves transférés : %2\r\n"
                                  "Nombre d'élèves non transférés : %3\r\n")
                       .arg(rassembles)
                       .arg(rassembles - refuses.size())
                       .arg(refuses.size());
    for (const auto& eleve : refuses)
        text += QStringLiteral("  +++ ") + eleve->GetMatricule() + QStringLiteral(" --- ") + eleve->GetNom()
                + QLatin1Char(' ') + eleve->GetPrenom() + QStringLiteral("\r\n");
    if (!refuses.isEmpty())
        text += QStringLiteral("  ---> Veuillez annuler tous les versements efectués par ces élèves avant de les "
                               "transférer");
    return text;
}
