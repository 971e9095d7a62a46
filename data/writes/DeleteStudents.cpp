#include "data/writes/DeleteStudents.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/StudentValidReceipts.h"
#include "data/LostReplyOutcome.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

namespace {

// In this order for each student: what refers to the receipts goes before the
// receipts, and the person goes last.
const QStringList cascade = {
    QStringLiteral("DELETE FROM sanction WHERE eleve = ?"),
    QStringLiteral("DELETE FROM absenceelv WHERE eleve = ?"),
    QStringLiteral("DELETE FROM moyenne_an WHERE eleve = ?"),
    QStringLiteral("DELETE FROM moyenne_trim WHERE eleve = ?"),
    QStringLiteral("DELETE FROM moyenne_seq WHERE eleve = ?"),
    QStringLiteral("DELETE FROM notes_sequentielles WHERE eleve = ?"),
    QStringLiteral("DELETE FROM note WHERE eleve = ?"),
    QStringLiteral("DELETE FROM decision WHERE mat = ?"),
    QStringLiteral("DELETE FROM derogation WHERE eleve = ?"),
    QStringLiteral("DELETE FROM eleve_examen WHERE mat_eleve = ?"),
    QStringLiteral("DELETE FROM photos WHERE matricule = ?"),
    QStringLiteral("DELETE FROM recu_frais WHERE numero_recu IN (SELECT numero FROM Recu WHERE mat_eleve = ?)"),
    QStringLiteral("DELETE FROM versement WHERE numero_recu IN (SELECT numero FROM Recu WHERE mat_eleve = ?)"),
    QStringLiteral("DELETE FROM recu WHERE mat_eleve = ?"),
    QStringLiteral("DELETE FROM reduction_frais WHERE mat_eleve = ?"),
    QStringLiteral("DELETE FROM tranche_eleve WHERE mat_eleve = ?"),
    QStringLiteral("DELETE FROM eleve WHERE mat = ?"),
    QStringLiteral("DELETE FROM personne WHERE mat = ?"),
};

void deleteStudent(const QString& matricule)
{
    const SqlRunner year = KVDataModule->Year();
    for (const QString& statement : cascade)
        year.run(statement, {matricule});
}

// Receipts go with their students, yet their numbers stay given: the receipt
// counter is first carried up to the highest number on file, so that the next
// receipt never takes the number of one deleted here.
void keepReceiptNumbersTaken()
{
    const SqlRunner year = KVDataModule->Year();
    year.run(QStringLiteral("INSERT IGNORE INTO compteur_recu (id, dernier_numero) VALUES (1, 0)"));
    year.run(QStringLiteral(
        "UPDATE compteur_recu SET dernier_numero = GREATEST(dernier_numero, "
        "(SELECT COALESCE(MAX(CAST(LEFT(numero, 5) AS UNSIGNED)), 0) FROM recu "
        "WHERE LEFT(numero, 5) REGEXP '^[0-9]{5}$')) WHERE id = 1"));
}

} // namespace

MarkedSaveOutcome DeleteStudents(const QString& Login, const QList<StudentAsListed>& students, const QString& mark)
{
    const QStringList Matricules = StudentAsListed::Matricules(students);
    const MarkedSaveRequest request{
        mark.isEmpty() ? LostReplyOutcome::NewMark() : mark, QStringLiteral("suppression_eleves"),
        QStringLiteral("Avant de la refaire, cherchez ces élèves dans Scolarité > Elève > Consulter.")};
    try {
        return RunMarkedSave(request, [&] {
            // Each student still there as listed: one deleted at another desk
            // since is neither deleted nor journalled twice, one renamed or
            // moved there is not deleted under what the user saw.
            GuardedWrite guard(Write::StudentsDeletion, Login);
            QList<StudentAsListed> inLockOrder = students;
            std::sort(inLockOrder.begin(), inLockOrder.end(),
                      [](const StudentAsListed& a, const StudentAsListed& b) { return a.matricule < b.matricule; });
            for (const StudentAsListed& student : std::as_const(inLockOrder))
                student.GuardDeletion(guard);
            guard.Enter();
            keepReceiptNumbersTaken();
            for (const QString& matricule : Matricules)
                deleteStudent(matricule);
            JournalWriter::UpdateJournal(
                Login,
                QStringLiteral("Suppression des élèves : [") + Matricules.join(QStringLiteral(", ")) +
                    QLatin1Char(']'),
                QStringLiteral("Suppression"), QStringLiteral("Gestion des eleves"));
            return QString::number(Matricules.size());
        });
    } catch (const StudentHoldsValidReceipts&) {
        // A refusal, not a failure: told as it stands.
        KVDataModule->CloseAllDataSet();
        throw;
    } catch (const std::exception& error) {
        KVDataModule->CloseAllDataSet();
        const auto* appError = dynamic_cast<const AppError*>(&error);
        throw AppError(ServerErrorText::WithoutCancellationClaim(
                           QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")
                           + (appError ? appError->message() : QString::fromLocal8Bit(error.what()))),
                       appError ? appError->serverCode() : std::nullopt);
    }
}

QString StudentsDeleted(int count)
{
    return QStringLiteral("la suppression de %1 élève(s) a bien été enregistrée.").arg(count);
}
