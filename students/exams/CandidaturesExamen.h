#pragma once

#include "data/RecordAsRead.h"
#include "platform/sql/ListPieces.h"

#include "data/entities/UniteCEleveExamen.h"

#include <QList>
#include <QString>

#include <optional>
#include <QStringList>

#include <memory>

class TickedKeys;

// Students' candidacies to official exams (table eleve_examen): who sits which
// exam and series, his physical-education status (EPS) and his two optional
// tests, stored as codes. Through these routines a student holds at most one
// candidacy.
class CandidaturesExamen {
public:
    using Candidature = std::shared_ptr<TCEleveExamen>;

    // The exam named exactly "BEPC" has its own optional-test codes and no
    // second optional test.
    static bool EstBEPC(const TCExamen* examen);

    // The card's choices, in the order its radio groups list them.
    static const QStringList& LibellesEPS();  // Apte, Inapte
    static const QStringList& LibellesEF1();  // Dessin, Musique, ESF, Aucune
    static const QStringList& LibellesEF2();  // TP de Chimie, ..., Aucune
    static int EPSIndex(const QString& eps);
    static int EF1Index(const QString& ef1, bool bepc);
    static int EF2Index(const QString& ef2);
    static QString CodeEPS(int index);
    static QString CodeEF1(int index, bool bepc); // BEPC: "ESF" stores nothing
    static QString CodeEF2(int index);

    struct Filtre {
        QString CodeNiveau;      // required: the level listed
        QString CodeClasse;      // empty: every class of the level
        bool EnRegleUniquement = true;
        QString Matricule;       // prefix of the matricule
        QString Nom;             // part of the name and first name
    };

    // The active students of the level (or class) who are candidates to this
    // exam and series (their candidacy id set) and those who are candidates
    // to nothing (id 0, empty codes), by name, first name and matricule.
    static QList<Candidature> Liste(const Filtre& filtre, const std::shared_ptr<TCExamen>& examen,
                                    const std::shared_ptr<TCSerie>& serie);
    // The same list's rows after the last of `lues`, about `limite` of them
    // (see ListPieces); none without a level, an exam or a series.
    static ListPiece Suite(const Filtre& filtre, const std::shared_ptr<TCExamen>& examen,
                           const std::shared_ptr<TCSerie>& serie, const SqlResult& lues, int limite);
    // How many of the list's students are candidates to the exam and series.
    static int NombreCandidats(const Filtre& filtre, const std::shared_ptr<TCExamen>& examen,
                               const std::shared_ptr<TCSerie>& serie);
    // The candidacy of a row of the list.
    static Candidature FromRow(const SqlResult& rows, int row, const std::shared_ptr<TCExamen>& examen,
                               const std::shared_ptr<TCSerie>& serie);

    // Every candidate of an exam and series whatever his status, by name: the
    // candidate lists print them.
    static QList<Candidature> Candidats(const std::shared_ptr<TCExamen>& examen,
                                        const std::shared_ptr<TCSerie>& serie, bool enRegleUniquement);
    // The same list a piece at a time: the rows after the last of `lues`,
    // about `limite` of them (see ListPieces); its length; and the
    // candidates the ticks leave ticked, read through the list's statement
    // in its order, those never shown included.
    static ListPiece CandidatsSuite(const std::shared_ptr<TCExamen>& examen, const std::shared_ptr<TCSerie>& serie,
                                    bool enRegleUniquement, const SqlResult& lues, int limite);
    static int NombreCandidats(const std::shared_ptr<TCExamen>& examen, const std::shared_ptr<TCSerie>& serie,
                               bool enRegleUniquement);
    static QList<Candidature> CandidatsCoches(const std::shared_ptr<TCExamen>& examen,
                                              const std::shared_ptr<TCSerie>& serie, bool enRegleUniquement,
                                              const TickedKeys& coches);

    // Creates the row (id 0) or rewrites it, with its journal row, in one
    // transaction; the new id is kept on the candidacy. Raises on failure,
    // everything rolled back.
    // The candidacy as the list shows it (its exam, series and tests), taken
    // when its card opens: the save compares it under its lock, so that
    // another desk's change is never overwritten unseen. None for a new one.
    static std::optional<RecordAsRead> Lue(const TCEleveExamen& candidature);
    static void Enregistrer(const QString& login, TCEleveExamen& candidature, const QString& libelleJournal,
                            const std::optional<RecordAsRead>& lue);
    // Deletes the candidacy with its journal row, in one transaction.
    static void Retirer(const QString& login, const TCEleveExamen& candidature);

    // The texts of the card's question and of the journal, with the labels
    // the user chose (for the BEPC "ESF" stores no code but reads as chosen).
    struct Choix {
        QString EPS;
        QString EF1;
        QString EF2;
    };
    static QString QuestionEnregistrement(const TCEleveExamen& candidature, const Choix& choix);
    static QString LibelleEnregistrement(const TCEleveExamen& candidature, const Choix& choix);
    static QString QuestionRetrait(const TCEleveExamen& candidature);
    static QString LibelleRetrait(const TCEleveExamen& candidature);

    // The line the candidacy list shows for it: matricule, name, birth, codes.
    static QString TexteLigne(const TCEleveExamen& candidature);
    // The same without the codes, as the candidate-list picker shows it.
    static QString TexteCandidat(const TCEleveExamen& candidature);
};
