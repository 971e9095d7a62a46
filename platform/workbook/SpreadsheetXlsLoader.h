#pragma once

#include "platform/workbook/WorkbookSheetContent.h"
#include "platform/workbook/WorkbookSheetList.h"

#include <QList>
#include <QString>

// Reads a workbook of the older binary format (.xls: Excel 5 to 2003 records
// in an OLE2 compound file). The worksheets are listed from the workbook's
// own list before any cell is read, and each sheet's cells are taken from the
// records it stores, never laid out over the dimension it declares: what
// reading takes grows with what the file stores.
class SpreadsheetXlsLoader {
public:
    // Raises AppError with a French message when the file is not a readable .xls workbook.
    // The file is opened under openedName when one is given; messages name path.
    static QList<WorkbookSheetContent> Load(const QString& path, const QString& openedName = {});
    // The count of the worksheets and the names of the first `named`, no cell read.
    static WorkbookSheetList Sheets(const QString& path, const QString& openedName, qsizetype named);
};
