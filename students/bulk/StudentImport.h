#pragma once

#include "data/MarkedSave.h"
#include "data/entities/MatriculeBatch.h"
#include "students/record/StudentDetails.h"
#include "students/bulk/StudentImportCheck.h"
#include "students/bulk/StudentImportLayout.h"
#include "students/bulk/StudentImportRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

// What the user asked of an import.
struct StudentImportRequest {
    QString fichier;
    bool avecMatricule = true;
    bool ignorerDoublons = true; // no question about students already on file
    QString codeClasse;
    QString annee;
    QString login;
};

// How an import ended: rows written and rows the user chose to skip.
struct StudentImportCount {
    int importes = 0;
    int ignores = 0;
    QStringList matricules; // written, in row order
    // Stored now, or found stored after its reply was lost, or stored by a
    // try before this one (then only `importes` is known).
    MarkedSaveOutcome::How how = MarkedSaveOutcome::How::Saved;
    // The rows written whose birth date was empty and took the default one:
    // "ligne 4 (ONANA Paul)", in row order.
    QStringList dateParDefaut;
};

// Raised when the user stops an import that was writing: nothing was kept.
class StudentImportCancelled : public std::runtime_error {
public:
    StudentImportCancelled() : std::runtime_error("import cancelled") {}
};

// A class list received as a workbook, registered into one class: the rows
// are read and checked first (nothing is written while a row is refused),
// the questions about namesakes asked, then the rows written in one
// transaction that leaves nothing behind if any row or the fee
// schedule fails, or the user cancels. The whole list is one save with
// its mark (see SaveCall): an import whose reply was lost is found out,
// and a second try of a list the server holds imports nothing again.
class StudentImport {
public:
    // The question about a student already on file; true adds him anyway.
    using DuplicateQuestion = std::function<bool(const QString& question)>;
    // Rows written so far out of all; false when the user asks to stop.
    using Progress = std::function<bool(int done, int total)>;

    explicit StudentImport(StudentImportRequest request);

    // Opens the workbook and reads its list. A workbook of more than one
    // sheet is a finding; a file that cannot be read raises AppError.
    std::optional<StudentImportFinding> Load();
    // The first refused row, nothing when every row may be written.
    std::optional<StudentImportFinding> Validate() const;
    // The list ends at the first row whose column A is empty: when rows below
    // it hold something, the question to ask before only the rows above are
    // written (students typed below would otherwise be left out without a word).
    std::optional<QString> RowsLeftOut() const;
    // Writes the rows read (Load, then Validate first) under `mark` (a new
    // one when empty). Raises AppError on a failure and
    // StudentImportCancelled on a stop, after the rollback.
    StudentImportCount Write(const DuplicateQuestion& ask, const Progress& progress = {}, const QString& mark = {});

    const QList<StudentImportRow>& rows() const { return m_rows; }

    // "Total: n\r\nImportés: i\r\nIgnoré: s", the summary shown at the end,
    // then the rows written with the default birth date, when there are any.
    static QString Summary(const StudentImportCount& count);
    // What the user is told of an import found stored after its reply was lost.
    static QString Importee(const StudentImportCount& count);

private:
    // The rows to write: every row, less the namesakes the user declined
    // (counted in `count`). Asked before the transaction begins: a question
    // waits for the user, and a transaction left idle would hold the class.
    QList<const StudentImportRow*> acceptedRows(const DuplicateQuestion& ask, StudentImportCount& count) const;
    void writeRows(const QList<const StudentImportRow*>& rows, StudentImportCount& count, const Progress& progress);
    // Writes the rows accepted and not yet written, with their matricules
    // (from the batch when the list has none), and empties the list.
    void writeAccepted(QList<const StudentImportRow*>& accepted, std::optional<MatriculeBatch>& matricules,
                       StudentImportCount& count) const;
    // A matricule of the rows being written that another desk stored since
    // the list was checked (the key of the year refused it): refused in the
    // list's words, naming the line and the matricule, instead of the
    // server's. Returns when none of them is found so.
    void refuseTakenMeanwhile(const QList<const StudentImportRow*>& accepted,
                              const QList<StudentDetails>& students) const;
    // False when the user declined to add a namesake of a student on file,
    // or of one accepted earlier in the list (their names given).
    bool acceptRow(const StudentImportRow& row, const QStringList& acceptedNames,
                   const DuplicateQuestion& ask) const;
    StudentDetails details(const StudentImportRow& row, const QString& matricule) const;

    // The row that ends the list.
    int listEnd() const { return int(m_rows.size()) + 1; }

    StudentImportRequest m_request;
    StudentImportLayout m_layout;
    QList<StudentImportRow> m_rows;
    int m_filledBelow = 0; // the first row below the list holding something, 0 for none
};
