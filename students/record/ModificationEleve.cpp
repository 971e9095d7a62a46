#include "students/record/ModificationEleve.h"

#include "data/EntitySupport.h"
#include "data/writes/GuardedWrite.h"
#include "data/writes/SaveCall.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/RecordChangedElsewhere.h"
#include "data/RecordLock.h"
#include "data/SchoolRecord.h"
#include "data/SessionRights.h"
#include "platform/sql/AppError.h"
#include "students/record/ElevesHomonymes.h"
#include "students/record/StudentFormParts.h"

const QString ModificationEleve::EleveSupprime = RecordLock::DeletedElsewhere(QStringLiteral("Cet élève"));
const QString ModificationEleve::EleveModifieAilleurs = QStringLiteral(
    "Un autre poste a modifié cet élève depuis l'ouverture de la fiche : rien n'a été enregistré.\r\n"
    "La fiche montre maintenant ses valeurs enregistrées, vos propres saisies conservées ; "
    "vérifiez-la puis enregistrez de nouveau.");

QString ModificationEleve::LibelleJournal() const
{
    const SqlResult stored = KVDataModule->Year().run(
        QStringLiteral("SELECT P.nom, P.pnom, E.dnais, E.lnais, E.idclasse FROM personne P, eleve E "
                       "WHERE P.mat = E.mat AND E.mat = ?"),
        {Matricule});
    const QString before = Matricule + QLatin1Char(' ') + stored.text(QStringLiteral("nom")) + QLatin1Char(' ')
                           + stored.text(QStringLiteral("pnom")) + QLatin1Char(' ')
                           + ShortDateText(stored.value(QStringLiteral("dnais")).toDate()) + QLatin1Char(' ')
                           + stored.text(QStringLiteral("lnais")) + QLatin1Char(' ')
                           + stored.text(QStringLiteral("idclasse"));
    const QString after = Matricule + QLatin1Char(' ') + Nom.trimmed() + QLatin1Char(' ') + Prenom.trimmed()
                          + QLatin1Char(' ') + ShortDateText(DateNaissance) + QLatin1Char(' ')
                          + LieuNaissance.trimmed() + QLatin1Char(' ') + Classe;
    return QStringLiteral("Modification d'un élève: ") + before + QStringLiteral(" - >> - ") + after;
}

void ModificationEleve::Enregistrer(const QString& login, const QString& libelle) const
{
    SaveCall(Write::StudentEdit, login).Run([&](GuardedWrite& door) { ecrire(door, login, libelle); });
}

void ModificationEleve::verifierInchange(const QString& matricule) const
{
    if (!Lue)
        return;
    const std::optional<FicheEleve> stockee = FicheEleve::Charger(matricule);
    if (!stockee)
        throw AppError(EleveSupprime);
    if (*stockee != *Lue)
        throw RecordChangedElsewhere(EleveModifieAilleurs);
}

void ModificationEleve::ecrire(GuardedWrite& guard, const QString& login, const QString& libelle) const
{
    const SqlRunner year = KVDataModule->Year();
    const QString matricule = Matricule.trimmed();
    // His row lock first: a workstation deleting or changing him now waits
    // until we end, and what we read next is what it committed.
    // A sub-right is needed only by a save that changes its field; the
    // comparison under the lock below makes sure the base is what is stored.
    const std::optional<FicheEleve> base = Lue ? Lue : FicheEleve::Charger(matricule);
    // A name left as it was is not checked again: an edit of his address
    // goes through whatever the name an earlier version of the program stored.
    const bool renamed = !base || Stored(Nom) != Stored(base->Nom) || Stored(Prenom) != Stored(base->Prenom);
    guard.PersonNamed(renamed ? QStringList{Nom, Prenom} : QStringList{});
    if (base && renamed)
        guard.Needing(SessionRights::StudentName);
    if (base && ModifierDateNaissance && DateNaissance != base->DateNaissance)
        guard.Needing(SessionRights::StudentBirthDate);
    if (base && Photo != base->Photo)
        guard.Needing(SessionRights::StudentPhoto);
    // A new name is given as a new student's is: under its lock, after the
    // same-name question asked again. The same name kept needs neither.
    const bool renomme = !base || !ElevesHomonymes::MemeNom(Nom, Prenom, base->Nom, base->Prenom);
    guard.NamingLocked(SchoolRecord::Student(matricule))
        .Checking([&] { verifierInchange(matricule); })
        .GivingStudentNames(renomme ? QStringList{ElevesHomonymes::Cle(Nom, Prenom)} : QStringList(),
                            [&] {
                                if (!renomme || !QuestionHomonymes)
                                    return;
                                const QString now = ElevesHomonymes::Question(Nom, Prenom, matricule);
                                if (!now.isEmpty() && now != *QuestionHomonymes)
                                    throw NamesakeEnrolledMeanwhile(now);
                            })
        .Enter();
    year.run(QStringLiteral("UPDATE personne\r\nSET nom = ?, pnom = ?, \r\nnat = ?, tel = ?, adr = ?\r\n"
                            "WHERE mat = ?"),
             {Stored(Nom), Stored(Prenom), Stored(Nationalite), Stored(Telephone), Entity::TextValue(Adresse),
              matricule});
    QString eleve = QStringLiteral("UPDATE eleve\r\nSET  pere = ?, mere = ?, tuteur = ?, lnais = ?, redoublant = ?,");
    QVariantList values{Stored(Pere), Stored(Mere), Stored(Tuteur), Stored(LieuNaissance), RedoublantValue()};
    if (ModifierDateNaissance) {
        eleve += QStringLiteral("\r\ndnais = ?,");
        values.append(DateNaissance);
    }
    eleve += QStringLiteral("\r\nsexe = ?\r\nWHERE mat = ?");
    values.append(Stored(Sexe));
    values.append(matricule);
    year.run(eleve, values);
    // The photo row is created when the student had none.
    year.run(QStringLiteral("INSERT INTO photos (matricule, photo) VALUES (?, ?) "
                            "ON DUPLICATE KEY UPDATE photo = VALUES(photo)"),
             {matricule, PhotoValue()});
    JournalWriter::UpdateJournal(login, libelle, QStringLiteral("Modification"),
                                 QStringLiteral("Gestion des eleves"));
}
