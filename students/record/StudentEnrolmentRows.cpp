/*
 * Writes the person, photo and enrolment rows of one or many students into the year's database.
 * The single-student overload wraps a one-element list. All rows are gathered first. Then each
 * table is filled in turn, persons, photos and enrolments, with at most rowsPerStatement rows per
 * statement.
 */
#include "students/record/StudentEnrolmentRows.h"

#include "data/KVDataModuleU.h"
#include "students/record/StudentDetails.h"

namespace {

// Students a statement writes at most: a class list goes in a few
// statements while each stays well below the server's packet size.
constexpr int rowsPerStatement = 250;

} // namespace

void InsertStudentRows(const StudentDetails& eleve, const QString& login)
{
    InsertStudentRows(QList<StudentDetails>{eleve}, login);
}

void InsertStudentRows(const QList<StudentDetails>& eleves, const QString& login)
{
    QList<QVariantList> personnes;
    QList<QVariantList> photos;
    QList<QVariantList> inscriptions;
    for (const StudentDetails& eleve : eleves) {
        // The trimmed matricule is the key shared by all three rows.
        const QString matricule = StudentDetails::Stored(eleve.Matricule);
        personnes.append({matricule, StudentDetails::Stored(eleve.Nom), StudentDetails::Stored(eleve.Prenom),
                          StudentDetails::Stored(eleve.Nationalite), StudentDetails::Stored(eleve.Telephone),
                          StudentDetails::Stored(eleve.Adresse), QStringLiteral("élève")});
        // Every student gets a photo row, NULL when PhotoValue has no bytes.
        photos.append({matricule, eleve.PhotoValue()});
        // Classe is bound as given, not through Stored. en_regle '0' and montant_verse 0 are fixed
        // in the row template, so every new enrolment starts with those values.
        inscriptions.append({matricule, StudentDetails::Stored(eleve.Sexe), StudentDetails::Stored(eleve.Pere),
                             StudentDetails::Stored(eleve.Mere), StudentDetails::Stored(eleve.Tuteur),
                             eleve.DateNaissance, StudentDetails::Stored(eleve.LieuNaissance), eleve.Classe, login,
                             eleve.RedoublantValue()});
    }
    const SqlRunner year = KVDataModule->Year();
    // Example: 600 students give three statements per table, of 250, 250 and 100 rows.
    year.insertRows(QStringLiteral("INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ) VALUES "),
                    QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"), personnes, rowsPerStatement);
    year.insertRows(QStringLiteral("INSERT INTO photos (matricule, photo) VALUES "), QStringLiteral("(?, ?)"),
                    photos, rowsPerStatement);
    year.insertRows(QStringLiteral("INSERT INTO eleve (mat, sexe, pere, mere, tuteur, dnais, lnais, idClasse, "
                                   "enregistre_par, redoublant, en_regle, montant_verse) VALUES "),
                    QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', 0)"), inscriptions, rowsPerStatement);
}
