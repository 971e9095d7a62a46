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
        const QString matricule = eleve.Matricule.trimmed();
        personnes.append({matricule, eleve.Nom.trimmed(), eleve.Prenom.trimmed(), eleve.Nationalite.trimmed(),
                          eleve.Telephone.trimmed(), eleve.Adresse.trimmed(), QStringLiteral("élève")});
        photos.append({matricule, eleve.PhotoValue()});
        inscriptions.append({matricule, eleve.Sexe, eleve.Pere.trimmed(), eleve.Mere.trimmed(),
                             eleve.Tuteur.trimmed(), eleve.DateNaissance, eleve.LieuNaissance.trimmed(),
                             eleve.Classe, login, eleve.RedoublantValue()});
    }
    const SqlRunner year = KVDataModule->Year();
    year.insertRows(QStringLiteral("INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ) VALUES "),
                    QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"), personnes, rowsPerStatement);
    year.insertRows(QStringLiteral("INSERT INTO photos (matricule, photo) VALUES "), QStringLiteral("(?, ?)"),
                    photos, rowsPerStatement);
    year.insertRows(QStringLiteral("INSERT INTO eleve (mat, sexe, pere, mere, tuteur, dnais, lnais, idClasse, "
                                   "enregistre_par, redoublant, en_regle, montant_verse) VALUES "),
                    QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', 0)"), inscriptions, rowsPerStatement);
}
