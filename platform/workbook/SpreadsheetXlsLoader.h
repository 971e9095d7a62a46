#pragma once

#include "platform/workbook/WorkbookSheetContent.h"

#include <QList>
#include <QString>

// Reads a workbook of the older binary format (.xls, an OLE2 compound file) through FreeXL.
class SpreadsheetXlsLoader {
public:
    // Raises AppError with a French message when the file is not a readable .xls workbook.
    // The file is opened under openedName when one is given; messages name path.
    static QList<WorkbookSheetContent> Load(const QString& path, const QString& openedName = {});
};
