#pragma once

#include "data/writes/UniqueNames.h"
#include "platform/sql/WriteWall.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Every save, deletion, attachment, withdrawal and state change the program
// makes, each with what it needs to go through: the right (and the sub-rights
// a save needs only when it changes their field), the rows it replaces (the
// form read them; another desk may have changed them since) and the records
// it names (they must still be there and still linked). Each write runs in
// its one call (SaveCall), where its entry is named once: the call hands the
// work that entry's door (GuardedWrite) to enter at the start of its
// transaction, so that these rules hold for all of them, and a test walks
// this list.
enum class Write {
    FeeAttachedToLevel,
    FeeWithdrawnFromLevel,
    FeeGivenToStudent,
    FeeWithdrawnFromStudent,
    Reduction,
    Payment,
    ReceiptCancellation,
    ReceiptBankReference,
    ExpenseCreation,
    ExpenseLineAmount,
    ExpenseLineCancellation,
    StudentEdit,
    StudentPhotosLoading,
    StudentIntoGroup,
    GroupPayment,
    ExamCandidacy,
    MatriculeFormat,
    ReportParameters,
    // The accounts, their rights and fees, the establishment's settings.
    AccountCreation,
    AccountRename,
    AccountState,
    AccountPasswordReset,
    OwnPassword,
    AccountRights,
    AccountCollectableFees,
    EstablishmentIdentity,
    ParameterValue,
    // The students' records, candidacies and matricules.
    CandidacyWithdrawal,
    SchoolMatriculeFormat,
    StudentState,
    StudentDeletion,
    StudentTransfer,
    // The school's structure, the fee catalogue, the reduction reasons and the
    // expense headings: each created, changed and deleted through the door.
    LanguageCreation,
    LanguageEdit,
    LanguageDeletion,
    SectionCreation,
    SectionEdit,
    SectionDeletion,
    LevelCreation,
    LevelAddedFromClasses,
    LevelEdit,
    LevelDeletion,
    ClassCreation,
    ClassEdit,
    ClassDeletion,
    RoomCreation,
    RoomEdit,
    RoomDeletion,
    ExamCreation,
    ExamEdit,
    ExamDeletion,
    SeriesCreation,
    SeriesEdit,
    SeriesDeletion,
    BankCreation,
    BankEdit,
    BankDeletion,
    FeeCreation,
    FeeLabelChange,
    FeeDeletion,
    ReductionReasonCreation,
    ReductionReasonEdit,
    ReductionReasonDeletion,
    ChargeCategoryCreation,
    ChargeCategoryEdit,
    ChargeCategoryDeletion,
    ChargeCreation,
    ChargeEdit,
    ChargeDeletion,
    NewStudent,
    StudentImport,
    FormerStudentEnrolment,
    StudentsDeletion,
    StudentGroupCreation,
    StudentGroupRename,
    StudentGroupDeletion,
    StudentOutOfGroup,
};

// A lock a write needs beyond its rows' own, taken by its door.
enum class WriteLock {
    // The name of every student it creates or renames (see GuardedWrite::
    // GivingStudentNames): two saves giving one name, whatever their path,
    // take turns, and the second sees the first's student.
    StudentName,
};

// How a save marks itself, so that one whose reply was lost is found out on
// the server before anything is said (see SaveCall).
enum class SaveMarking {
    // A mark drawn for its one try; while a form's typed work is in use
    // (PendingSaveMark::InUse), that work's mark, kept until it is stored.
    PerTry,
    // The mark of the user's piece of work, given by the save and kept across
    // its tries: a redo of work the server already holds is not done again.
    OfWork,
    // Its own rows carry its marks (a receipt's), found by its own check.
    InItsRows,
};

struct WriteEntry {
    Write write;
    QString name;              // the write, in the user's words
    QStringList rights;        // held by the account as stored, always
    QStringList subRights;     // held when the save changes the field they name
    QStringList rowsReplaced;  // compared with what the form read
    QStringList recordsNamed;  // locked, still there and still linked
    // It deletes a record (or takes it out of a list): the record, as the
    // list showed it, is among the rows it replaces.
    bool deletes = false;
    // The tables its own statements write (the journal's row included) and
    // the year database's procedures it calls: the wall refuses a statement
    // writing any other table, or calling any other procedure, so that a
    // table only a procedure writes (the receipt counter) is never written
    // around it. What the procedures and the server's triggers then write
    // is read from the schema (see changes()).
    QStringList tables = {};
    QStringList procedures = {};
    QList<WriteLock> locks = {};
    // The names and codes it stores as the user gives them (in his words):
    // its save declares their texts at its door (GuardedWrite::Named), where
    // each must show as typed, or it is refused.
    QStringList names = {};
    // The names of the record it creates or renames that no other record of
    // its table may read as (a room's name, a level's code and name): its
    // door locks each name's key and compares it with those stored
    // (GuardedWrite::Unique), so that two desks at one instant cannot both
    // store them.
    UniqueNames unique = {};
    // Of the tables it changes, those written only on some branches of its
    // save (a counter carried only when needed, mark rows written only when
    // a payment brings a student into good standing): the catalogue walk
    // reaches each with a case of its own.
    QStringList sometimes = {};
    // Of the tables the schema's triggers may write after its statements,
    // those its writes never reach (the trigger's branch is never taken: a
    // payment moves no student to another class, so no head count changes).
    QStringList untouched = {};
    // How its save is run (see SaveCall): how it marks itself, under what
    // name its mark is stored, whether its work returns the key of the record
    // it creates, whether a try that meets another desk is tried again whole.
    SaveMarking marking = SaveMarking::PerTry;
    QString markedAs = QStringLiteral("enregistrement");
    bool keyed = false;
    bool retried = false;

    bool needs(WriteLock lock) const { return locks.contains(lock); }
    bool storesNames() const { return !names.isEmpty(); }
    // Every table its save changes: its statements', its procedures', and
    // what the server's triggers write after them (read from the schema),
    // but those it never reaches.
    QStringList changes() const;
    // What its door lets through (see WriteWall).
    WriteDoor door() const;
};

namespace WriteCatalogue {

const QList<WriteEntry>& Entries();
const WriteEntry& Of(Write write);

} // namespace WriteCatalogue
