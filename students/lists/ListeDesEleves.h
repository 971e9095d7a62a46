#pragma once

#include "data/ui/DataSetExport.h"
#include "platform/sql/ListPieces.h"
#include "platform/sql/SqlResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

// The four printed lists of the students of a section, level or class: the
// provisional list (every active student), those in good standing, the
// insolvent ones, and the new students (not enrolled the year before).
class ListeDesEleves {
public:
    enum Document { Provisoire = 0, EnRegle = 1, Insolvables = 2, Nouveaux = 3 };

    struct Critere {
        int Document = Provisoire;
        QString Annee;            // the school year chosen at login
        int IdSection = 0;        // 0: every section
        QString LibelleSection;
        QString CodeNiveau;       // empty: every level
        QString NomNiveau;
        QString CodeClasse;       // empty: every class
        QString LibelleClasse;
        bool SansPhoto = false;   // only the students without a photo
    };

    // The active students chosen, by name, first name and matricule: columns
    // id_section, nom_section, niveau, mat, nom, pnom, dnais, tel, lnais,
    // pere, mere, tuteur, classe, sexe, redoublant. For the new students the
    // previous year's database is read when that year is registered; a
    // registered year whose database is missing raises AppError with a
    // message for the user.
    static SqlResult Lire(const Critere& critere);

    // Lire's statement up to its conditions, its values appended (the
    // previous year looked up for the new students), without its order.
    // namesLead: the students are read through the names' index, in the
    // list's order (for a piece of a long list).
    static QString Selection(const Critere& critere, QVariantList& values, bool namesLead = false);
    // Lire's order, its last key one no two students share.
    static QList<SortKey> Ordre();

    // The list's title: the most specific choice names it.
    static QString Titre(const Critere& critere);

    // The parent a one-column line shows: the father, else the mother, else the tutor.
    static QString Parent(const QVariant& pere, const QVariant& mere, const QVariant& tuteur);

    // "LISTE_" + the server's date and time (yyyyMMddhhmmsszzz) + "_" + three digits.
    static QString NomFichierExport(const QDateTime& moment, int aleatoire);
    // The workbook's columns, every one the list reads: under the one-column
    // report's headings in its order where it has one (the name and the
    // parents each in their own columns), then where the student is.
    static QList<ExportColumn> ColonnesExport();
};
