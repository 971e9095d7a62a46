/*
 * Opens a workbook file once, tells .xlsx from .xls by its first bytes, and hands it to the
 * matching loader, either to load every sheet or only to list them. Open() keeps the loaded
 * sheets. The accessors read them by zero-based index through sheetAt(), so an index out of range
 * raises AppError. Every AppError the loaders raise passes through readWorkbook(), which cuts any
 * message longer than WorkbookMessage::MaximumLength.
 */
#include "platform/workbook/WorkbookReader.h"
#include "platform/files/HeldUserFile.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/SpreadsheetDisplayText.h"
#include "platform/workbook/SpreadsheetXlsLoader.h"
#include "platform/workbook/SpreadsheetXlsxLoader.h"
#include "platform/workbook/WorkbookMessage.h"

#include <QFileInfo>

namespace {

enum class FileKind { Zip, CompoundFile, Other };

FileKind kindOf(const HeldUserFile& file)
{
    const QByteArray head = file.start(8);
    // A zip file starts with a local file header, or with the end-of-directory record when it
    // holds no entry; an .xls file is a compound file with its own eight-byte signature.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return FileKind::Zip;
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return FileKind::CompoundFile;
    return FileKind::Other;
}

// Reads the file by its kind, with the loader's Load or Sheets.
template <typename Read>
auto readByKind(const QString& path, const Read& read)
{
    if (!QFileInfo::exists(path))
        WorkbookMessage(path, QStringLiteral("Le fichier %1 n'existe pas.")).raise();
    // A device or a pipe named like a workbook is refused before anything
    // reads it, and the readers read the very file checked.
    const HeldUserFile file(path);
    switch (kindOf(file)) {
    case FileKind::Zip:
        // Loaders are used only through their static functions: the default-built instance lets
        // the lambda name the loader's type with decltype.
        return read(SpreadsheetXlsxLoader(), file.openedName());
    case FileKind::CompoundFile:
        return read(SpreadsheetXlsLoader(), file.openedName());
    case FileKind::Other:
        break;
    }
    WorkbookMessage(path, QStringLiteral("Le fichier %1 n'est pas un classeur Excel (.xls ou .xlsx).")).raise();
}

// Every message of every reader passes here, whatever raised it: none leaves
// longer than a message may be.
template <typename Read>
auto readWorkbook(const QString& path, const Read& read)
{
    try {
        return readByKind(path, read);
    } catch (const AppError& error) {
        if (error.message().size() <= WorkbookMessage::MaximumLength)
            throw;
        // Rethrown with the same server code, so only the text changes.
        throw AppError(WorkbookMessage::Bounded(error.message()), error.serverCode());
    }
}

} // namespace

WorkbookReader WorkbookReader::Open(const QString& path)
{
    return WorkbookReader(readWorkbook(path, [&](auto loader, const QString& openedName) {
        return decltype(loader)::Load(path, openedName);
    }));
}

WorkbookSheetList WorkbookReader::Sheets(const QString& path, qsizetype named)
{
    return readWorkbook(path, [&](auto loader, const QString& openedName) {
        return decltype(loader)::Sheets(path, openedName, named);
    });
}

WorkbookReader::WorkbookReader(QList<WorkbookSheetContent> sheets) : m_sheets(std::move(sheets)) {}

QStringList WorkbookReader::sheetNames() const
{
    QStringList names;
    for (const WorkbookSheetContent& sheet : m_sheets)
        names.append(sheet.name());
    return names;
}

QString WorkbookReader::sheetName(int sheet) const
{
    return sheetAt(sheet).name();
}

int WorkbookReader::sheetIndex(const QString& name) const
{
    for (int index = 0; index < sheetCount(); ++index) {
        // Names compare without regard to case; the first match wins, and -1 means no sheet has
        // that name.
        if (m_sheets.at(index).name().compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

QVariant WorkbookReader::cell(int sheet, int row, int column) const
{
    return sheetAt(sheet).value(row, column);
}

QString WorkbookReader::cellText(int sheet, int row, int column) const
{
    return SpreadsheetDisplayText::Text(cell(sheet, row, column));
}

WorkbookRange WorkbookReader::usedRange(int sheet) const
{
    return sheetAt(sheet).usedRange();
}

int WorkbookReader::firstRowHolding(int sheet, int row, int lastColumn,
                                    const std::function<bool(const QString&)>& holds) const
{
    // The caller's test sees each value as the text a spreadsheet would show, not the raw
    // QVariant.
    return sheetAt(sheet).firstRowHolding(
        row, lastColumn, [&](const QVariant& value) { return holds(SpreadsheetDisplayText::Text(value)); });
}

const WorkbookSheetContent& WorkbookReader::sheetAt(int sheet) const
{
    if (sheet < 0 || sheet >= m_sheets.size())
        throw AppError(QStringLiteral("Le classeur n'a pas de feuille %1.").arg(sheet + 1));
    return m_sheets.at(sheet);
}
