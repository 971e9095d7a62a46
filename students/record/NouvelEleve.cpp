/*
 * Enrols a new student in one guarded write. Enregistrer wraps inserer in a SaveCall that carries
 * a mark, and may retry under newly drawn matricules; inserer claims the matricule, the name and
 * the class, then writes the rows and the journal entry. Matricule is shared state: each attempt
 * sets it before writing, and afterwards it takes the key the outcome reports.
 */
#include "students/record/NouvelEleve.h"

#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/LostReplyOutcome.h"
#include "data/SchoolRecord.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/entities/FreeMatriculeSave.h"
#include "students/record/ElevesHomonymes.h"
#include "students/record/StudentEnrolmentRows.h"
#include "fees/accounts/UnitFraisEleve.h"

MarkedSaveOutcome NouvelEleve::Enregistrer(const QString& login, const std::function<QString()>& drawAnother,
                                           const QString& mark)
{
    SaveCall call(Write::NewStudent, login);
    // An empty mark is replaced by a new one, so every save writes a mark. The text asks the user
    // to look the student up before saving again.
    call.OfWork(mark.isEmpty() ? LostReplyOutcome::NewMark() : mark,
                QStringLiteral("Avant de l'enregistrer à nouveau, cherchez-le dans Scolarité > Elève > Consulter."));
    MarkedSaveOutcome outcome;
    // inserer and LibelleJournal read Matricule rather than an argument, so each attempt must
    // store its candidate first.
    const auto save = [&](const QString& matricule) {
        Matricule = matricule;
        outcome = call.Run([&](GuardedWrite& door) {
            inserer(door, login);
            return Matricule.trimmed();
        });
        Matricule = outcome.key;
    };
    // With drawAnother, SaveUnderFreeMatricule drives save and may draw another matricule. Without
    // it there is exactly one attempt.
    if (drawAnother)
        SaveUnderFreeMatricule(Matricule, drawAnother, save);
    else
        save(Matricule);
    return outcome;
}

QString NouvelEleve::Enregistre(const QString& matricule)
{
    return QStringLiteral("l'élève a bien été enregistré sous le matricule %1.").arg(matricule);
}

QString NouvelEleve::LibelleJournal() const
{
    return QStringLiteral("Ajout de l'élève : ") + Matricule.trimmed() + QStringLiteral(" - ")
           + QString(Nom.trimmed() + QLatin1Char(' ') + Prenom.trimmed()).trimmed()
           + QStringLiteral(" en classe de ") + Classe;
}

void NouvelEleve::inserer(GuardedWrite& door, const QString& login) const
{
    const SqlRunner year = KVDataModule->Year();
    const QString matricule = Matricule.trimmed();
    // His class, read when the form opened, may have been deleted since.
    // Two desks giving the same name at the same instant, into one class or
    // two, by any path: the second waits for the first's end, and sees its
    // student.
    door.Coded({Matricule})
        .PersonNamed({Nom, Prenom})
        .NamingLocked(SchoolRecord::Class(Classe))
        .GivingStudentNames({ElevesHomonymes::Cle(Nom, Prenom)},
                            [this] {
                                // When QuestionHomonymes is unset there is no namesake check.
                                // Otherwise the question is rebuilt under the name's lock. An
                                // empty question (no namesake now) passes, and so does one equal
                                // to the question the user answered.
                                if (!QuestionHomonymes)
                                    return;
                                const QString now = ElevesHomonymes::Question(Nom, Prenom);
                                if (!now.isEmpty() && now != *QuestionHomonymes)
                                    throw NamesakeEnrolledMeanwhile(now);
                            })
        .Enter();
    // A student always has a photo row, NULL when he has no picture.
    InsertStudentRows(*this, login);
    // Keyed by the trimmed matricule, matching the rows InsertStudentRows wrote through Stored.
    ParametrageDesFraisParEleve({matricule}, Classe);
    InitialiserNotesEleve(matricule);
    JournalWriter::UpdateJournal(login, LibelleJournal(), QStringLiteral("Ajout"),
                                 QStringLiteral("Gestion des eleves"));
}
