#pragma once

#include "platform/ui/MessageDialogs.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class StudentImportLayout;
struct StudentImportRow;

// What stops an import before anything is written: the dialog's kind and text.
struct StudentImportFinding {
    MessageKind kind;
    QString text;
};

// The validation pass of an import: the rows are checked in order, field by
// field, and the first finding ends it. Nothing is written.
class StudentImportCheck {
public:
    // Birth date taken when the cell is empty, for the checks and the record alike.
    static inline const QString DateParDefaut = QStringLiteral("28/02/1990");

    StudentImportCheck(const StudentImportLayout& layout, const QString& codeClasse);

    std::optional<StudentImportFinding> firstFinding(const QList<StudentImportRow>& rows) const;

    // A birth date text as the workstation reads a short date (day, month,
    // year separated by "/"; one or two digits for day and month). Raises
    // AppError for a text that is no date.
    static QDate ConvertDate(const QString& text);
    // The date of a row: its text, or the default when the cell is empty.
    static QString DateText(const StudentImportRow& row);

    // Of `matricules` (written by the list and refused by the year's key),
    // those stored at another desk since the list was checked: a student's
    // photo row names him first, since his person may be this list's own
    // row already; else a person alone.
    static QStringList TakenMeanwhile(const QStringList& matricules);

private:
    // What the matricules of the list meet: the rows that named each before,
    // and those the year already holds for a person or a photo.
    struct Matricules {
        QHash<QString, int> rows; // by the key the server compares, the first row naming it
        QSet<QString> persons;
        QSet<QString> photos;
    };

    // The rows whose matricule a spreadsheet turned into a number in
    // exponent form ("1.79769313486232e+308"), its digits lost.
    std::optional<StudentImportFinding> checkNumbers(const QList<StudentImportRow>& rows) const;
    // The year's persons and photos already holding one of the list's matricules.
    static Matricules storedMatricules(const QList<StudentImportRow>& rows);
    std::optional<StudentImportFinding> checkRow(const StudentImportRow& row, Matricules& matricules) const;
    std::optional<StudentImportFinding> checkName(const StudentImportRow& row) const;
    // A matricule named by an earlier row, or held already, would be refused
    // by the server with its own words when written.
    std::optional<StudentImportFinding> checkMatricule(const StudentImportRow& row, Matricules& matricules) const;
    std::optional<StudentImportFinding> checkDate(const StudentImportRow& row) const;
    std::optional<StudentImportFinding> checkSex(const StudentImportRow& row) const;
    std::optional<StudentImportFinding> checkRepeating(const StudentImportRow& row) const;
    // "Classe de X, Ligne n" as every message begins.
    QString where(const StudentImportRow& row) const;
    QString dateMessage(const StudentImportRow& row) const;
    // What a refused age owes to an empty birth-date cell.
    static QString emptyCellNote(const StudentImportRow& row);

    const StudentImportLayout& m_layout;
    QString m_classe;
};
