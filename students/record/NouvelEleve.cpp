#include "students/record/NouvelEleve.h"

#include "data/DataTransaction.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "data/SchoolRecord.h"
#include "data/entities/FreeMatriculeSave.h"
#include "students/record/StudentEnrolmentRows.h"
#include "fees/accounts/UnitFraisEleve.h"

void NouvelEleve::Enregistrer(const QString& login, const std::function<QString()>& drawAnother)
{
    const auto save = [&](const QString& matricule) {
        Matricule = matricule;
        RunInTransaction([&] { inserer(login); });
    };
    if (drawAnother)
        SaveUnderFreeMatricule(Matricule, drawAnother, save);
    else
        save(Matricule);
}

QString NouvelEleve::LibelleJournal() const
{
    return QStringLiteral("Ajout de l'élève : ") + Matricule.trimmed() + QStringLiteral(" - ")
           + QString(Nom.trimmed() + QLatin1Char(' ') + Prenom.trimmed()).trimmed()
           + QStringLiteral(" en classe de ") + Classe;
}

void NouvelEleve::inserer(const QString& login) const
{
    const SqlRunner year = KVDataModule->Year();
    const QString matricule = Matricule.trimmed();
    // His class, read when the form opened, may have been deleted since.
    SchoolRecord::Class(Classe).Lock();
    // A student always has a photo row, NULL when he has no picture.
    InsertStudentRows(*this, login);
    ParametrageDesFraisParEleve({matricule}, Classe);
    InitialiserNotesEleve(matricule);
    JournalWriter::UpdateJournal(login, LibelleJournal(), QStringLiteral("Ajout"),
                                 QStringLiteral("Gestion des eleves"));
}
