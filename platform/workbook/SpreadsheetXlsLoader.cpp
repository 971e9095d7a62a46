#include "platform/workbook/SpreadsheetXlsLoader.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/WorkbookTextBudget.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTime>

#include <freexl.h>

#include <memory>

namespace {

struct HandleCloser {
    void operator()(const void* handle) const { freexl_close(handle); }
};
using Handle = std::unique_ptr<const void, HandleCloser>;

void check(int code, const QString& path)
{
    if (code != FREEXL_OK)
        throw AppError(QStringLiteral("Le fichier %1 n'est pas un classeur Excel lisible (erreur FreeXL %2).")
                           .arg(path).arg(code));
}

// The texts of the workbook's shared-string table by their place in FreeXL's
// memory: each is made a QString once, then handed to every cell naming it.
using SharedTexts = QHash<const char*, QString>;

QVariant cellValue(const FreeXL_CellValue& cell, SharedTexts& shared)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        // A spreadsheet's numbers are all doubles; so are the .xlsx reader's.
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_SST_TEXT: {
        auto found = shared.constFind(cell.value.text_value);
        if (found == shared.cend())
            found = shared.insert(cell.value.text_value, QString::fromUtf8(cell.value.text_value));
        return *found;
    }
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd"));
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("HH:mm:ss"));
    default:
        return {};
    }
}

WorkbookSheetContent readSheet(const void* handle, unsigned short index, const QString& path, SharedTexts& shared,
                               WorkbookTextBudget& budget)
{
    const char* name = nullptr;
    check(freexl_get_worksheet_name(handle, index, &name), path);
    check(freexl_select_active_worksheet(handle, index), path);
    unsigned int rows = 0;
    unsigned short columns = 0;
    check(freexl_worksheet_dimensions(handle, &rows, &columns), path);
    WorkbookSheetContent sheet(QString::fromUtf8(name));
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            check(freexl_get_cell_value(handle, row, column, &cell), path);
            const QVariant value = cellValue(cell, shared);
            budget.count(value, sheet.name(), int(row) + 1, int(column) + 1);
            sheet.setValue(int(row) + 1, int(column) + 1, value);
        }
    }
    return sheet;
}

} // namespace

QList<WorkbookSheetContent> SpreadsheetXlsLoader::Load(const QString& path, const QString& openedName)
{
    const void* opened = nullptr;
    const int code = freexl_open(QFile::encodeName(openedName.isEmpty() ? path : openedName).constData(), &opened);
    // FreeXL wants its handle closed even when the opening failed.
    const Handle handle(opened);
    check(code, path);
    unsigned int protection = 0;
    check(freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &protection), path);
    if (protection == FREEXL_BIFF_OBFUSCATED)
        throw AppError(QStringLiteral("Le classeur %1 est protégé par un mot de passe.").arg(path));
    unsigned int count = 0;
    check(freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &count), path);
    SharedTexts shared;
    WorkbookTextBudget budget(path);
    QList<WorkbookSheetContent> sheets;
    for (unsigned short index = 0; index < count; ++index)
        sheets.append(readSheet(handle.get(), index, path, shared, budget));
    return sheets;
}
