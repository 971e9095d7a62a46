#pragma once

#include "platform/sql/SqlDataSet.h"
#include "platform/sql/SqlResult.h"

#include <QByteArray>
#include <QList>
#include <QSqlField>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A query result turned into JSON text or into an Excel workbook.
//
// JSON: every value is written as a string in column order, dates dd/MM/yyyy,
// numbers with a "." (SpreadsheetDisplayText), a null as "". Double quotes,
// backslashes and control characters are escaped so the text stays valid JSON.

// One pair: "name" : "value".
void FieldToJSONPair(const QSqlField& field, QString& text);
// {"a" : "1", "b" : "2"}
void DataSetRecordToJSON(const QSqlRecord& record, QString& text);
// [object, object] on one line; [] for no row.
void DataSetToJSONArray(const SqlResult& dataSet, QString& text);
// The array one record per line (CR LF line breaks), in UTF-8.
QByteArray DataSetToJSONLines(const SqlResult& dataSet);
// The same written to a file, created or replaced (StagedFiles). Raises
// AppError when the file cannot be written.
void DataSetToJSONFile(const SqlResult& dataSet, const QString& fileName);
// The same for a held dataset, which is closed afterwards.
void DataSetToJSONFile(SqlDataSet& dataSet, const QString& fileName);

// Excel exports. Each asks for a folder ("Exporter vers le répertoire"),
// refuses a workbook name already present there, writes one worksheet named
// fileName to fileName + ".xlsx" and tells the user where. Errors raise
// AppError with the message for the user.

// Every column except those named in excludedColumns (";"-separated, case
// ignored), under the column names in row 4, the title in A1 (Arial 12 bold,
// centred) and data from row 5; with dataOnly, data from row 1 and neither
// title nor names. Numbers and dates are written as such; the text format
// is given to the cells of text columns only.
void ExportDataSetToExcel(const SqlResult& dataSet, const QString& fileName, const QString& title,
                          const QString& excludedColumns, bool dataOnly);

// A column of a list's workbook: the result's column and the heading it is
// written under.
struct ExportColumn {
    QString field;
    QString heading;
};

// A list as its report reads, with every column of the result: the rows
// numbered under "N°" as the report numbers them, then the columns named in
// the order given under their headings, then any other column of the result
// under its own name, so that nothing the list read is left out; the title in
// A1, the headings in row 4 and data from row 5, the values as above.
void ExportListToExcel(const SqlResult& dataSet, const QString& fileName, const QString& title,
                       const QList<ExportColumn>& columns);

// The columns at the given positions (from 0), in that order, under the given
// titles in row 4; the title in A1 and data from row 5; the values as above.
void ExporterDataSetVersExcel(const SqlResult& dataSet, const QString& fileName, const QString& title,
                              const QList<int>& columns, const QStringList& titles);

// A report's own table: the title in A1, its column titles in row 4, then
// one row of values each from row 5 (a column of texts in the text format,
// numbers as numbers).
void ExportTableToExcel(const QString& fileName, const QString& title, const QStringList& titles,
                        const QList<QVariantList>& rows);
