#pragma once

#include "platform/workbook/WorkbookRange.h"
#include "platform/workbook/WorkbookSheetContent.h"
#include "platform/workbook/WorkbookSheetList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// A workbook read whole from a file. Worksheets are numbered from 0 in
// workbook order; rows and columns from 1, as a spreadsheet user counts them.
// Cell values: QString, double (every number), bool, QDate, QDateTime or
// QTime (numbers shown as dates or times), or an invalid QVariant for an
// empty cell or one outside the sheet's cells.
class WorkbookReader {
public:
    // Reads the file by its content, whatever its extension: a zip package as
    // .xlsx, an OLE2 compound file as .xls. Raises AppError with a French
    // message for a missing file, another kind of file, or a damaged workbook.
    static WorkbookReader Open(const QString& path);
    // How many worksheets the file has and the names of the first `named`,
    // in workbook order, read from the workbook's own list without reading a
    // cell, whatever the count; raises AppError as Open does.
    static WorkbookSheetList Sheets(const QString& path, qsizetype named);

    explicit WorkbookReader(QList<WorkbookSheetContent> sheets);

    int sheetCount() const { return int(m_sheets.size()); }
    QStringList sheetNames() const;
    QString sheetName(int sheet) const;
    // Index of the sheet of that name (ignoring case), -1 when there is none.
    int sheetIndex(const QString& name) const;

    // A sheet number outside the workbook raises AppError.
    QVariant cell(int sheet, int row, int column) const;
    // The cell's display text (SpreadsheetDisplayText): 12345 for the number
    // 12345, dd/MM/yyyy for a date, empty for an empty cell.
    QString cellText(int sheet, int row, int column) const;
    // From the first to the last row and column holding a value.
    WorkbookRange usedRange(int sheet) const;
    // The first row from `row` on with a cell of the columns up to
    // lastColumn whose display text `holds`, 0 for none; as quick for a
    // sheet reaching its millionth row as for a short list.
    int firstRowHolding(int sheet, int row, int lastColumn, const std::function<bool(const QString&)>& holds) const;

private:
    const WorkbookSheetContent& sheetAt(int sheet) const;

    QList<WorkbookSheetContent> m_sheets;
};
