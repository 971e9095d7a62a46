#pragma once

#include <QString>

// Students already on file under the same name: the name followed by the first
// names, every blank removed, compared by the server's collation (so case
// does not count). Persons without an enrolment row are not listed.
class ElevesHomonymes {
public:
    static QString Cle(const QString& nom, const QString& prenom);

    // Whether any student of the year bears that name (rows written in the
    // open transaction count).
    static bool Existe(const QString& nom, const QString& prenom);

    // The question put to the user when such students exist ("Il esiste un ou
    // plusieurs élèves ayant le même nom:" then one line per student); empty
    // when there is none. The student saufMatricule is never listed.
    static QString Question(const QString& nom, const QString& prenom, const QString& saufMatricule = {});
};
