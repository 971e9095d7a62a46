#pragma once

#include "data/ConnectionSettings.h"
#include "data/MarkedSave.h"
#include "platform/sql/SqlResult.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TCNiveau;

// Bringing students of a former school year into the working year. The
// former year's database is read over a connection of its own, set read-only;
// its name comes only from a year code of the central list. The enrolment
// copies their identity and photo and runs in the data module's transaction.
class AjoutAncienEleve {
public:
    // The list's filters as the form holds them.
    struct Filtre {
        QString codeNiveau;      // empty: every level
        QString codeClasse;      // empty: every class
        bool parMatricule = false;
        QString texte;           // name or matricule typed
        int operateur = 4;       // index in Operateurs
        double moyenne = 9;
        int decision = 0;        // index in Decisions
        QString trich = QStringLiteral("nom");
        QString trisens = QStringLiteral("asc");
    };

    // One former student as the list gives him.
    struct Ancien {
        QString mat, nom, pnom, sexe, pere, mere, tuteur, lnais, classe;
        QDate dnais;
        int ordre = 0; // his former level's rank
        QString niveau;   // his former level's code
        QString decision; // his end-of-year decision as the marks module wrote it
    };

    static const QStringList Operateurs; // "=", "<", "<=", ">", ">="
    static const QStringList Decisions;  // "Promu(e)" ... "Aucune décision"

    // The other years of the central list, latest first.
    static QStringList AnneesAnterieures(const QString& anneeCourante);
    // The database of a former year: its name when the code is one year of the
    // central list, else empty.
    static QString BaseAnterieure(const QString& code);

    // Points the read-only connection at a former year's database and opens it;
    // raises AppError when the server refuses.
    static void Connecter(const QString& connexion, ConnectionSettings serveur, const QString& base);
    static void Deconnecter(const QString& connexion);

    // Whether the former year holds no marks: no average above 0 and no
    // decision. Every filter on the decision then empties the list.
    static bool SansNotes(const QString& connexion);
    // The decision that filters nothing (index in Decisions).
    static constexpr int AucuneDecision = 5;

    // The former students not enrolled in the working year, filtered.
    static SqlResult Liste(const QString& connexion, const QString& anneeCourante, const Filtre& filtre);
    static Ancien FromRow(const SqlResult& rows, int row);

    // The working year's level his decision gives him, in his own section
    // (levels are matched between years by code): the next one for a
    // promoted student (or his own when his section has none), his own
    // otherwise (repeating, or no decision); none when his level is not in
    // the working year.
    static std::unique_ptr<TCNiveau> NiveauPropose(const Ancien& eleve, const QString& anneeCourante);

    // Whether he is enrolled in the working year already: another workstation
    // may have enrolled him since the list was read. Inside a transaction the
    // read waits for a workstation enrolling him now.
    static bool DejaInscrit(const QString& matricule);
    // What the user is told then.
    static QString DejaInscritTexte(const Ancien& eleve);

    // Why his name, as stored in the former year or as the school corrected
    // it, cannot be stored now (a character that shows nothing, or accents
    // alone: the rule every named record follows), naming him and the
    // characters by their codes and saying how to correct it; empty when
    // it can.
    static QString NomRefuse(const Ancien& eleve);

    // Students of the working year whose name and first name, blanks removed,
    // are the former student's: "mat - nom pnom classe de X" lines.
    static QStringList Homonymes(const Ancien& eleve);
    // The matricules of the students of the working year bearing any of
    // their names, read before the user is asked about them.
    static QSet<QString> HomonymesVus(const QList<Ancien>& eleves);

    // Enrols the students in the class, all or none: identity, photo and
    // enrolment row copied (the class head count follows), fees of the class's level given,
    // the standing from the good-standing test and one journal row each.
    // ordreNouveau: the new level's rank; ordreAncien: the former level's (0:
    // each student's own). The enrolment writes `mark` (a new one when
    // empty, see SaveCall): one whose reply was lost is found out, and a
    // second try of one the server holds enrols nobody again; the outcome's
    // key is the number enrolled. Raises AppError after rolling back.
    // Their names are locked as every save giving a student his name locks
    // it; a namesake stored since `homonymesVus` were read (see HomonymesVus)
    // refuses the enrolment, naming him (unset: not checked).
    static MarkedSaveOutcome Inscrire(const QList<Ancien>& eleves, const QString& baseAnterieure,
                                      const QString& codeClasse, int ordreNouveau, int ordreAncien,
                                      const QString& login, const QString& mark = {},
                                      const std::optional<QSet<QString>>& homonymesVus = std::nullopt);
    // What the user reads of an enrolment the server holds ("3 élève(s) ont
    // bien été inscrits en classe de 6E1.").
    static QString Inscrits(const QString& nombre, const QString& codeClasse);
};
