#pragma once

#include "platform/sql/AppError.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Students already on file under the same name: the name followed by the first
// names, compared as they read (NameKey: blanks, case and accents aside, a
// Cyrillic or Greek look-alike letter taken for the Latin one). Persons
// without an enrolment row are not listed.
class ElevesHomonymes {
public:
    static QString Cle(const QString& nom, const QString& prenom);
    // Whether two names are one under that rule: a student whose name is
    // changed only so is not given another name.
    static bool MemeNom(const QString& nom, const QString& prenom, const QString& autreNom,
                        const QString& autrePrenom);

    // Whether any student of the year bears that name (rows written in the
    // open transaction count).
    static bool Existe(const QString& nom, const QString& prenom);

    // One line per such student: "mat - nom pnom classe de X". The student
    // saufMatricule is never listed.
    static QStringList Lignes(const QString& nom, const QString& prenom, const QString& saufMatricule = {});

    // The question put to the user when such students exist ("Il esiste un ou
    // plusieurs élèves ayant le même nom:" then one line per student); empty
    // when there is none.
    static QString Question(const QString& nom, const QString& prenom, const QString& saufMatricule = {});

    // The matricules of the students bearing any of the names (keys as Cle
    // gives them), read in one statement.
    static QSet<QString> Matricules(const QStringList& cles);
    // For a save that cannot ask in the middle of its list, under the
    // names' locks: raises AppError naming the students bearing any of the
    // names and stored since `vus` (their matricules then) was read.
    static void RefuserEnregistresEntreTemps(const QStringList& cles, const QSet<QString>& vus);
};

// A save refused because another workstation stored a student of the same
// name since the user was asked: the question to put to him now (nothing
// was written).
class NamesakeEnrolledMeanwhile : public AppError {
public:
    using AppError::AppError;
};

// Runs a student's save (new or edited) that compares the same-name question
// the user answered with what is stored under the name's lock. When another
// workstation enrolled a namesake since, `accepted` puts the question as it
// stands now, outside the save (no lock waits on the user's answer), and the
// save runs again. False when he declines: nothing was written.
bool SaveAskingAgainAboutNamesakes(const std::function<void()>& save,
                                   const std::function<bool(const QString& question)>& accepted);
