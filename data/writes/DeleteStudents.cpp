/*
 * Deletes the listed students in one guarded, marked save: each student is locked and checked as
 * listed, then the cascade removes them and the deletion is journalled. A receipt refusal passes
 * through unchanged; any other failure becomes the user's cancellation message.
 */
#include "data/writes/DeleteStudents.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/writes/StudentCascade.h"
#include "data/writes/StudentValidReceipts.h"
#include "platform/sql/AppError.h"
#include "platform/sql/ServerErrorText.h"

MarkedSaveOutcome DeleteStudents(const QString& Login, const QList<StudentAsListed>& students, const QString& mark)
{
    // Taken in the list's order, which the cascade and journal follow; only locking uses a sorted
    // copy.
    const QStringList Matricules = StudentAsListed::Matricules(students);
    try {
        return SaveCall(Write::StudentsDeletion, Login)
            .OfWork(mark, QStringLiteral("Avant de la refaire, cherchez ces élèves dans Scolarité > Elève > Consulter."))
            .Run([&](GuardedWrite& guard) {
            // Each student still there as listed: one deleted at another desk
            // since is neither deleted nor journalled twice, one renamed or
            // moved there is not deleted under what the user saw.
            QList<StudentAsListed> inLockOrder = students;
            // Sorting by matricule gives every deletion the same lock order, so two desks deleting
            // overlapping students cannot wait on each other.
            std::sort(inLockOrder.begin(), inLockOrder.end(),
                      [](const StudentAsListed& a, const StudentAsListed& b) { return a.matricule < b.matricule; });
            for (const StudentAsListed& student : std::as_const(inLockOrder))
                student.GuardDeletion(guard);
            // Runs the account check, then the guards added above in their order, before any row
            // is deleted.
            guard.Enter();
            for (const QString& matricule : Matricules)
                StudentCascade::Delete(matricule);
            JournalWriter::UpdateJournal(
                Login,
                QStringLiteral("Suppression des élèves : [") + Matricules.join(QStringLiteral(", ")) +
                    QLatin1Char(']'),
                QStringLiteral("Suppression"), QStringLiteral("Gestion des eleves"));
            // The number of students deleted is the work's result.
            return QString::number(Matricules.size());
        });
    } catch (const StudentHoldsValidReceipts&) {
        // A refusal, not a failure: told as it stands.
        KVDataModule->CloseAllDataSet();
        // Rethrown as it is, after the data sets close, so its own message reaches the user.
        throw;
    } catch (const std::exception& error) {
        KVDataModule->CloseAllDataSet();
        // An AppError keeps its message and server code; any other exception gives its what() text
        // and no code.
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
