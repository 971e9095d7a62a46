#pragma once

#include "platform/sql/WriteWall.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Every save, deletion, attachment, withdrawal and state change the program
// makes, each with what it needs to go through: the right (and the sub-rights
// a save needs only when it changes their field), the rows it replaces (the
// form read them; another desk may have changed them since) and the records
// it names (they must still be there and still linked). Each write calls
// GuardedWrite with its entry at the start of its transaction, so that these
// rules hold for all of them, and a test walks this list.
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
    // The tables its statements write, and the year database's procedures
    // it calls with the tables those write: the wall refuses any other.
    QStringList tables = {};
    QHash<QString, QStringList> procedures = {};
    QList<WriteLock> locks = {};

    bool needs(WriteLock lock) const { return locks.contains(lock); }
    // What its door lets through (see WriteWall).
    WriteDoor door() const;
};

namespace WriteCatalogue {

const QList<WriteEntry>& Entries();
const WriteEntry& Of(Write write);

} // namespace WriteCatalogue
