#pragma once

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
// then written in one transaction that leaves nothing behind if any row, the
// head count or the fee schedule fails, or the user cancels.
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
    // Writes the rows read (Load, then Validate first). Raises AppError on a
    // failure and StudentImportCancelled on a stop, after the rollback.
    StudentImportCount Write(const DuplicateQuestion& ask, const Progress& progress = {});

    const QList<StudentImportRow>& rows() const { return m_rows; }

    // "Total: n\r\nImportés: i\r\nIgnoré: s", the summary shown at the end,
    // then the rows written with the default birth date, when there are any.
    static QString Summary(const StudentImportCount& count);

private:
    void writeRows(StudentImportCount& count, const DuplicateQuestion& ask, const Progress& progress);
    // Writes the rows accepted and not yet written, with their matricules
    // (from the batch when the list has none), and empties the list.
    void writeAccepted(QList<const StudentImportRow*>& accepted, std::optional<MatriculeBatch>& matricules,
                       StudentImportCount& count) const;
    // False when the user declined to add a namesake of a student on file.
    bool acceptRow(const StudentImportRow& row, const DuplicateQuestion& ask) const;
    StudentDetails details(const StudentImportRow& row, const QString& matricule) const;

    StudentImportRequest m_request;
    StudentImportLayout m_layout;
    QList<StudentImportRow> m_rows;
};
