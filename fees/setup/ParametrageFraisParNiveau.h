#pragma once

#include "data/RecordAsRead.h"
#include "platform/sql/SqlResult.h"

#include <QString>
#include <QStringList>

// The fees of a level (table frais_niveau) and the instalment rows that the
// level's students hold of its mandatory fees (tranche_eleve), in the year
// chosen at login.
//
// A link is never deleted while a receipt line refers to it: a fee with only
// cancelled receipts in the level is retired by cancelling the link and the
// students' rows ("A"), and attaching the fee again reactivates that link and
// those rows. Every attach or retire that changes what students owe sets
// their en_regle from the good-standing test, both ways. Each runs in one
// transaction of the data module (rolled back on AppError, which goes on),
// after locking the level's students' rows, so that no payment for one of
// them is recorded half-way through.
class ParametrageFraisParNiveau {
public:
    enum class Rattachement {
        Rattache,               // the fee is validly linked to the level
        PlusieursLiensAnnules,  // two cancelled links of the fee and level: nothing written
    };
    enum class Retrait {
        Supprime,           // no receipt line: link and rows deleted
        Annule,             // only cancelled receipts: link and rows cancelled
        VersementsValides,  // a valid receipt: nothing changed
    };

    // id, Libelle, montant, Priorite, Optionnel ("Oui"/"Non") of the fees
    // validly linked to the level; by label in the direction given when the
    // sort key is "libelle", otherwise by amount then label.
    static SqlResult FraisDuNiveau(const QString& codeNiveau, const QString& trich, const QString& trisens);
    // The level's valid links as the list shows them, read with the list:
    // attaching or withdrawing compares them under the level's lock, so that
    // what another desk attached or withdrew meanwhile is never done twice.
    // None when the level is gone.
    static std::optional<RecordAsRead> LiensDuNiveau(const QString& codeNiveau);

    // Attaches a fee to a level, mandatory or optional. A mandatory fee gives
    // every student of the level who has no row of it one row per instalment
    // at the standard amount.
    static Rattachement AttacherFrais(int idFrais, const QString& codeNiveau, bool optionnel,
                                      const QString& annee, const QString& login, const RecordAsRead& liensLus);

    // Retires a fee from a level. Deleting the link also deletes the level's
    // students' reductions on the fee, which no longer apply to anything.
    // A fee linked twice to the level (an earlier version's race) loses its
    // second link instead, as that link's own receipt lines allow (none:
    // deleted, cancelled ones only: cancelled), with the rows it charged a
    // student twice and nothing was paid on; the fee stays attached.
    static Retrait RetirerFrais(int idFrais, const QString& codeNiveau, const QString& annee, const QString& login,
                                const RecordAsRead& liensLus);

private:
    static SqlResult validLinks(int idFrais, const QString& codeNiveau);
    static Retrait withdrawDoubledLink(const SqlResult& links, int idFrais, const QStringList& students);
    static void removeDoubledRows(int idFrais, const QStringList& students);
    static QStringList lockLevelStudents(const QString& codeNiveau);
    static void insertStudentInstalments(int idFrais, const QStringList& matricules);
};
