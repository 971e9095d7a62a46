#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TCClasse;
class TCEleve;

// Moving students of one class into another of the same year: their fees
// follow the new level (a student who changes level after a valid payment is
// refused), their test marks are re-pointed to the destination's tests of the
// same subject, sequence and title, and the marks without such a test are
// deleted. Each student's move counts in both classes' head counts (year
// database triggers).
class TransfertEleves {
public:
    // Test ids of the source class mapped to the destination's, and those
    // that have no counterpart there.
    struct CorrespondanceNotes {
        QList<QPair<int, int>> paires; // (source test, destination test)
        QList<int> sansCorrespondance;
    };

    struct Resultat {
        QList<std::shared_ptr<TCEleve>> refuses;
        QList<std::shared_ptr<TCEleve>> acceptes;
    };

    // The subjects of a class (classe_matiere).
    static QStringList MatieresDeClasse(const QString& codeClasse);

    // For sequences 1 to 6 and each subject of the source class: each source
    // test goes to the first destination test of the same subject, sequence
    // and title; a subject the destination does not teach, or a title it does
    // not have, leaves the test without counterpart.
    static CorrespondanceNotes Correspondance(const QString& source, const QString& destination,
                                              const QStringList& matieresSource,
                                              const QStringList& matieresDestination);

    // The whole transfer in one transaction of the data module: the students'
    // rows locked first, the fees, the class change, the marks, each moved
    // student's standing from the good-standing test, and the journal row.
    // Nothing is written when every student is refused. A failure rolls
    // everything back and raises AppError. apresFrais, when given, runs right
    // after the fee step (a test's hook to fail there).
    static Resultat Transferer(const QList<std::shared_ptr<TCEleve>>& eleves, const TCClasse& source,
                               const TCClasse& destination, const CorrespondanceNotes& notes,
                               const QString& login, const QString& annee,
                               const std::function<void()>& apresFrais = {});

    static inline const QString EleveDeplace = QStringLiteral(
        "Un autre poste a changé la classe d'un de ces élèves depuis l'ouverture du transfert : rien n'a été "
        "enregistré. Rouvrez le transfert.");

    // The summary shown once the transfer is committed.
    static QString Resume(int rassembles, const QList<std::shared_ptr<TCEleve>>& refuses);
};
