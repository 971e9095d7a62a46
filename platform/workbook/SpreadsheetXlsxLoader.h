#pragma once

#include "platform/workbook/WorkbookSheetContent.h"
#include "platform/workbook/WorkbookSheetList.h"

#include <QList>
#include <QString>

// Reads an .xlsx package (Office Open XML): the worksheets in workbook order,
// their cells from the sheet XML, shared and inline strings, and the number
// formats that tell a date from a number. The worksheets are listed from the
// workbook part before any sheet part is read.
class SpreadsheetXlsxLoader {
public:
    // Raises AppError with a French message when the package is not a readable workbook.
    // The file is opened under openedName when one is given; messages name path.
    static QList<WorkbookSheetContent> Load(const QString& path, const QString& openedName = {});
    // The count of the worksheets and the names of the first `named`, no sheet part read.
    static WorkbookSheetList Sheets(const QString& path, const QString& openedName, qsizetype named);
};
