#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "data/writes/StudentAsListed.h"
#include "data/writes/WriteCatalogue.h"
#include "platform/sql/SqlResult.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <map>

// How each write of the catalogue is driven without a window: the rows it
// needs on top of a small common school, what its form reads, the save, and
// what another desk does meanwhile to each row it replaces and each record it
// names. Keyed by the catalogue's entries: a write added to the catalogue
// without its fixture fails the catalogue's test.
namespace WriteFixtures {

using YearSql = std::function<SqlResult(const QString& sql, const QVariantList& values)>;

// The user at whose desk the writes are made.
inline const QString Clerk = QStringLiteral("poste1");
inline const QString Year = QStringLiteral("2011/2012");
// What a save refused because another desk changed its row tells (a part).
inline const QString Changed = QStringLiteral("Un autre poste a modifié");
// What a deletion refused because another desk changed its record since the
// list showed it tells (a part).
inline const QString ChangedSinceListed =
    QStringLiteral("depuis l'affichage de la liste : rien n'a été supprimé.");

// The clerk's desk holding just `right`, in a year open to changes.
inline UserSession Desk(const QString& right)
{
    UserSession session;
    session.Annee = Year;
    session.Login = Clerk;
    session.Droits = {right};
    session.AnneeActive = true;
    session.CanEditArchive = true;
    return session;
}

// The record as its list shows it: the row of `list` whose `keyField` holds
// `key`, read as the form reads it for a deletion (`listed`).
RecordAsRead AsListed(const SqlResult& list, const QString& keyField, const QVariant& key,
                      RecordAsRead (*listed)(const SqlRow&));

// The students as a list shows them now (one gone shows nothing but his
// matricule), for their deletion.
QList<StudentAsListed> StudentsAsListed(const QStringList& matricules);

// One section, level 6E with class 6EA and student E001 (ABENA Jean); fees
// 1 "Pension" (on 6E, owed by E001, collectable by the clerk), 2 "Tenue" (on
// 6E, not owed) and 3 "Cantine" (on no level), instalments 11, 12, 13; the
// reduction reason 1; the cash desk 1 and bank 2; receipt "09001/12" of E001
// through bank 2 with slip "111"; the expense 1 with its line 1 of 6,000 on
// charge 1; the clerk's account, active and holding no right yet.
void LoadSchool(const YearSql& year);

// A test of FRANCAIS in sequence 1 set for class 6EA (test 1).
QStringList ClassTest();
// The marks `matricule` holds in 6EA, one of every kind: his mark in test 1,
// his FRANCAIS mark of sequence 1, and his averages of sequence 1, term 1
// and the year.
QStringList MarksOf(const QString& matricule);
// E003 (MBIDA Luc), a classmate of E001 in 6EA holding a mark of every kind:
// a student enrolled there, or coming into good standing, is given the empty
// rows of each.
QStringList ClassmateWithMarks();

// What another workstation does while the form is open, and what the refused
// save then tells (a part of its message).
struct Meanwhile {
    QString what;
    std::function<void(const YearSql&)> act;
    QString told;
};

// Another workstation runs `sql` while the form is open; the refused save
// then tells `told` (a part of its message).
inline Meanwhile RunsMeanwhile(const QString& what, const QString& sql, const QString& told)
{
    return {what, [sql](const YearSql& year) { year(sql, {}); }, told};
}

// Reads what the form reads, and returns the save to run later.
using Opening = std::function<std::function<void()>(const YearSql&)>;

// A case of its own for tables the entry writes only on some branches
// (WriteEntry::sometimes): the school's rows set so before the form opens
// (`before`), its save changes those tables. A branch the form reaches only
// when opened otherwise (another class chosen, a former year with a photo)
// opens it so itself (`open`); the entry's own opening otherwise.
struct Branch {
    QStringList tables;
    std::function<void(const YearSql&)> before;
    Opening open = {};
};

// A branch reached from rows set by `sql`.
inline Branch BranchAfter(const QStringList& tables, const QStringList& sql)
{
    return {tables, [sql](const YearSql& year) {
                for (const QString& statement : sql)
                    year(statement, {});
            }};
}

struct WriteFixture {
    Opening open;
    QList<Meanwhile> rowsChanged;  // one per row the entry replaces, in its order
    QList<Meanwhile> recordsGone;  // one per record it names, in its order
    QList<Branch> branches = {};
};

const std::map<Write, WriteFixture>& All();

} // namespace WriteFixtures
