#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TCClasse;
class TCEleve;

// A student's money and mark rows kept in step with the class he is placed in.
//
// None of these routines opens, commits or rolls back a transaction: they run
// on the year connection, inside the caller's transaction when it holds one,
// so that a failure here lets the caller undo the whole operation. Each raises
// AppError carrying a fixed prefix followed by the cause.

// Gives every listed student one tranche_eleve row for each instalment of each
// mandatory fee of the class's level, with the instalment's standard amount and
// the state of the fee's link to the level ("A" for a fee withdrawn from it).
// Rows are written in multi-row INSERT statements of at most 200 rows. An
// empty list, or a class without mandatory fees, writes nothing. Calling it
// twice for a student gives him every instalment twice.
void ParametrageDesFraisParEleve(const QStringList& ListeMatricules, const QString& CodeClasse);

// Splits the students to move from ClasseSource to ClasseCible: one who has a
// valid receipt and changes level is refused, every other one accepted (the
// very objects of ListeEleves are appended, in list order). An accepted student
// who changes level loses his instalments, reductions and cancelled receipts
// (with their lines and payments) and receives the schedule of the target
// class's level. The caller moves the accepted students only.
void TransfererFraisEleves(const QList<std::shared_ptr<TCEleve>>& ListeEleves, const TCClasse& ClasseSource,
                           const TCClasse& ClasseCible, QList<std::shared_ptr<TCEleve>>& Refuses,
                           QList<std::shared_ptr<TCEleve>>& Acceptes);

// Whether the student has a valid receipt (cancelled ones do not count).
bool ADejaEffectuerUnVersement(const QString& Matricule);

// Whether the student owes nothing: the system's one good-standing test
// (TCEleve::IsEnRegle), read inside the caller's transaction.
bool EstEnRegle(const QString& Matricule);

// Gives the student the empty mark rows his classmates already have and he
// lacks: test marks, then sequence marks, sequence averages, term averages and
// the yearly average. Reads his class from eleve.idclasse, so the caller writes
// the student's class first. Running it again adds nothing he already has.
void InitialiserNotesEleve(const QString& Matricule);
// The same for a student whose class the caller has just read under his lock.
void InitialiserNotesEleve(const QString& Matricule, const QString& CodeClasse);
