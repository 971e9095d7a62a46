/*
 * Inserts the three rows a new student needs on the year connection: personne typed "élève",
 * photos with his picture value, and eleve with the class, the enrolling login, en_regle '0' and
 * montant_verse 0. It leaves the class headcount, fees, marks and journal untouched.
 */
#include "students/StudentEnrolmentRows.h"

#include "data/KVDataModuleU.h"
#include "students/StudentDetails.h"

void InsertStudentRows(const StudentDetails& eleve, const QString& login)
{
    const SqlRunner year = KVDataModule->Year();
    // The trimmed matricule keys all three rows, while Sexe and Classe go in untrimmed.
    const QString matricule = eleve.Matricule.trimmed();
    year.run(QStringLiteral("INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ)\r\n"
                            "VALUES(?, ?, ?, ?, ?, ?, ?)"),
             {matricule, eleve.Nom.trimmed(), eleve.Prenom.trimmed(), eleve.Nationalite.trimmed(),
              eleve.Telephone.trimmed(), eleve.Adresse.trimmed(), QStringLiteral("élève")});
    year.run(QStringLiteral("INSERT INTO photos (matricule, photo) VALUES\r\n(?, ?)"),
             {matricule, eleve.PhotoValue()});
    year.run(QStringLiteral("INSERT INTO eleve (mat, sexe, pere, mere, tuteur, dnais, lnais, idClasse, "
                            "enregistre_par, redoublant, en_regle, montant_verse)\r\n"
                            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', 0)"),
             {matricule, eleve.Sexe, eleve.Pere.trimmed(), eleve.Mere.trimmed(), eleve.Tuteur.trimmed(),
              eleve.DateNaissance, eleve.LieuNaissance.trimmed(), eleve.Classe, login, eleve.RedoublantValue()});
}
