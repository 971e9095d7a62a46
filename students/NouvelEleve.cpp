/*
 * Enrols a new student. Enregistrer hands inserer to RunInTransaction, and inserer writes his
 * personne, photos and eleve rows, raises his class's effectif, sets up his fees and marks, and
 * finally journals the addition.
 */
#include "students/NouvelEleve.h"

#include "data/DataTransaction.h"
#include "data/JournalWriter.h"
#include "data/KVDataModuleU.h"
#include "students/UnitFraisEleve.h"

void NouvelEleve::Enregistrer(const QString& login) const
{
    RunInTransaction([&] { inserer(login); });
}

QString NouvelEleve::LibelleJournal() const
{
    // The joined name is trimmed again, so an empty first name leaves no trailing space, while the
    // class code goes in as stored, untrimmed.
    return QStringLiteral("Ajout de l'élève : ") + Matricule.trimmed() + QStringLiteral(" - ")
           + QString(Nom.trimmed() + QLatin1Char(' ') + Prenom.trimmed()).trimmed()
           + QStringLiteral(" en classe de ") + Classe;
}

void NouvelEleve::inserer(const QString& login) const
{
    const SqlRunner year = KVDataModule->Year();
    const QString matricule = Matricule.trimmed();
    year.run(QStringLiteral("INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ)\r\n"
                            "VALUES(?, ?, ?, ?, ?, ?, ?)"),
             {matricule, Nom.trimmed(), Prenom.trimmed(), Nationalite.trimmed(), Telephone.trimmed(),
              Adresse.trimmed(), QStringLiteral("élève")});
    // A student always has a photo row, NULL when he has no picture.
    year.run(QStringLiteral("INSERT INTO photos (matricule, photo) VALUES\r\n(?, ?)"),
             {matricule, PhotoValue()});
    // Every new student gets en_regle '0' and montant_verse 0, and the birth date is bound as a
    // QDate.
    year.run(QStringLiteral("INSERT INTO eleve (mat, sexe, pere, mere, tuteur, dnais, lnais, idClasse, "
                            "enregistre_par, redoublant, en_regle, montant_verse)\r\n"
                            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', 0)"),
             {matricule, Sexe, Pere.trimmed(), Mere.trimmed(), Tuteur.trimmed(), DateNaissance,
              LieuNaissance.trimmed(), Classe, login, RedoublantValue()});
    year.run(QStringLiteral("UPDATE classe SET effectif = effectif + 1 WHERE code = ?"), {Classe});
    // Fees and marks are set up only after the eleve row exists, keyed by the trimmed matricule
    // and the class.
    ParametrageDesFraisParEleve({matricule}, Classe);
    InitialiserNotesEleve(matricule);
    // The label is built again from the fields here, with the action "Ajout" under "Gestion des
    // eleves".
    JournalWriter::UpdateJournal(login, LibelleJournal(), QStringLiteral("Ajout"),
                                 QStringLiteral("Gestion des eleves"));
}
