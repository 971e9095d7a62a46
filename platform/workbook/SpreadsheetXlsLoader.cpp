#include "platform/workbook/SpreadsheetXlsLoader.h"
#include "platform/workbook/BiffRecords.h"
#include "platform/workbook/BiffContinuedRecords.h"
#include "platform/workbook/BiffSharedStrings.h"
#include "platform/workbook/BiffText.h"
#include "platform/workbook/CompoundFile.h"
#include "platform/workbook/WorkbookDamaged.h"
#include "platform/workbook/SpreadsheetNumberFormat.h"
#include "platform/workbook/WorkbookLimits.h"
#include "platform/workbook/WorkbookMessage.h"
#include "platform/workbook/WorkbookSheetList.h"
#include "platform/workbook/WorkbookReadingBudget.h"

#include <QFile>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <numeric>
#include <cstring>
#include <optional>

namespace {

enum BiffType : quint16 {
    Formula = 0x0006,
    EndOfSubstream = 0x000A,
    DateMode = 0x0022,
    FilePassword = 0x002F,
    Continue = 0x003C,
    CodePage = 0x0042,
    SheetEntry = 0x0085,
    MultipleRk = 0x00BD,
    SharedStrings = 0x00FC,
    RichLabel = 0x00D6,
    CellFormat = 0x00E0,
    LabelShared = 0x00FD,
    Number = 0x0203,
    Label = 0x0204,
    BoolOrError = 0x0205,
    FormulaText = 0x0207,
    Rk = 0x027E,
    ArrayFormula = 0x0221,
    DataTable = 0x0236,
    SharedFormula = 0x04BC,
    BeginningOfSubstream = 0x0809,
    NumberFormat = 0x041E,
};
constexpr quint16 Excel97 = 0x0600;
constexpr quint16 GlobalsSubstream = 0x0005;
constexpr quint8 WorksheetKind = 0;

struct XlsSheetEntry {
    QString name;
    qsizetype offset = 0;
};

// What the workbook's first substream says for all its sheets.
struct XlsGlobals {
    bool unicode = true;
    int codePage = 1252;
    bool date1904 = false;
    QHash<int, QString> formats;
    QList<int> cellFormatIds; // number format of each cell format, in order
    WorkbookSharedTexts shared;
    // The first worksheets, as many as asked, and the count of all.
    QList<XlsSheetEntry> sheets;
    qsizetype sheetCount = 0;
};

// What the globals are read for: the sheets' names alone, as many as a
// message names, or the sheets' cells too.
struct XlsGlobalsReading {
    qsizetype keptSheets = 0;
    bool cells = false;
};

// The fewest bytes each kind of cell record stores: one shorter holds no
// value, and is passed over rather than read past its end.
qsizetype smallestCellRecord(quint16 type)
{
    switch (type) {
    case Number: return 14;
    case Rk:
    case LabelShared: return 10;
    case Label:
    case RichLabel:
    case BoolOrError: return 8;
    case Formula: return 14;
    default: return 6;
    }
}

// One cell of a sheet being read, before its value is kept.
struct XlsCell {
    int row = 0;
    int column = 0;
    int cellFormat = 0;
};

quint16 u16At(QByteArrayView data, qsizetype at)
{
    return at + 2 <= data.size() ? qFromLittleEndian<quint16>(data.data() + at) : 0;
}

quint32 u32At(QByteArrayView data, qsizetype at)
{
    return at + 4 <= data.size() ? qFromLittleEndian<quint32>(data.data() + at) : 0;
}

double doubleAt(QByteArrayView data, qsizetype at)
{
    const quint64 bits = at + 8 <= data.size() ? qFromLittleEndian<quint64>(data.data() + at) : 0;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A number kept in 30 bits: a whole number or the top of a double, perhaps
// a hundredth of it.
double rkNumber(quint32 rk)
{
    double value = 0;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

[[noreturn]] void notAWorkbook(const QString& path)
{
    WorkbookMessage(path, QStringLiteral("Le fichier %1 n'est pas un classeur Excel lisible.")).raise();
}

QByteArray workbookStream(const QString& path, const QString& openedName)
{
    QFile file(openedName.isEmpty() ? path : openedName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        WorkbookMessage(path, QStringLiteral("Impossible de lire le fichier %1.")).raise();
    // An .xls file is not packed: its weight is what reading it takes. It is
    // read sector by sector, never held whole: a buffer of the limit's size
    // asked for every file, however small, took 32 Mo from each reading.
    if (file.size() > MaximumWorkbookPartSize)
        WorkbookMessage(path, QStringLiteral("Le classeur %1 est refusé : il dépasse 32 Mo, bien plus que toute liste "
                                             "d'élèves."))
            .raise();
    const CompoundFile container(file, path);
    // Excel 97 and later name the stream Workbook, Excel 5 and 95 Book.
    for (const QString& name : {QStringLiteral("Workbook"), QStringLiteral("Book")}) {
        if (container.contains(name))
            return container.stream(name);
    }
    notAWorkbook(path);
}

// The workbook's substream, up to its end: settings, formats, shared texts
// and the list of sheets, which comes before any sheet's cells.
XlsGlobals readGlobals(const QByteArray& stream, const QString& path, const XlsGlobalsReading& reading)
{
    XlsGlobals globals;
    BiffRecords records(stream, 0);
    BiffRecord record;
    if (!records.next(record) || record.type != BeginningOfSubstream || u16At(record.data, 2) != GlobalsSubstream)
        notAWorkbook(path);
    globals.unicode = u16At(record.data, 0) >= Excel97;
    std::optional<BiffText> text;
    text.emplace(globals.unicode, globals.codePage);
    QList<QByteArrayView> sharedRecords;
    bool inShared = false;
    while (records.next(record) && record.type != EndOfSubstream) {
        inShared = (inShared && record.type == Continue) || record.type == SharedStrings;
        if (inShared && reading.cells)
            sharedRecords.append(record.data);
        qsizetype at = 0;
        switch (record.type) {
        case FilePassword:
            WorkbookMessage(path, QStringLiteral("Le classeur %1 est protégé par un mot de passe.")).raise();
        case CodePage:
            globals.codePage = u16At(record.data, 0);
            text.emplace(globals.unicode, globals.codePage);
            break;
        case DateMode:
            globals.date1904 = u16At(record.data, 0) == 1;
            break;
        case NumberFormat:
            at = 2;
            globals.formats.insert(u16At(record.data, 0), text->read(record.data, at, globals.unicode ? 2 : 1));
            break;
        case CellFormat:
            globals.cellFormatIds.append(u16At(record.data, 2));
            break;
        case SheetEntry:
            at = 6;
            if (record.data.size() >= 6 && quint8(record.data[5]) == WorksheetKind) {
                // Only the names kept are read: a list of millions costs a count.
                if (globals.sheets.size() < reading.keptSheets)
                    globals.sheets.append({text->read(record.data, at, 1), qsizetype(u32At(record.data, 0))});
                ++globals.sheetCount;
            }
            break;
        default:
            break;
        }
    }
    if (globals.unicode)
        globals.shared = BiffSharedStrings::Read(sharedRecords);
    return globals;
}

// What every sheet of the workbook reads its cells with, made once.
struct XlsSheetContext {
    const XlsGlobals& globals;
    const BiffText text;
    const QList<SpreadsheetNumberFormat::Kind> kinds; // of each cell format
    const QString& path;
    WorkbookReadingBudget& budget;
};

class XlsSheetReader {
public:
    XlsSheetReader(const XlsSheetContext& context, WorkbookSheetContent& sheet) : m_context(context), m_sheet(sheet) {}

    // Reads the sheet's records from its start to its end (charts drawn on
    // it are substreams of their own, passed over) and returns where it ends.
    qsizetype read(const QByteArray& stream, qsizetype start)
    {
        BiffRecords records(stream, start);
        BiffRecord record;
        if (!records.next(record) || record.type != BeginningOfSubstream)
            WorkbookDamaged(m_context.path, QStringLiteral("la feuille « %1 » ne commence pas où le classeur l'annonce")
                                                .arg(WorkbookMessage::Shown(m_sheet.name())));
        for (int depth = 1; depth > 0 && records.next(record);) {
            if (record.type == BeginningOfSubstream)
                ++depth;
            else if (record.type == EndOfSubstream)
                --depth;
            else if (depth == 1)
                readRecord(record);
        }
        keepFormulaText();
        return records.position();
    }

private:
    void readRecord(const BiffRecord& record)
    {
        switch (record.type) {
        case Continue:
            // A long text result goes on in the records after it.
            if (!m_formulaText.isEmpty())
                m_formulaText.append(record.data);
            return;
        case SharedFormula:
        case ArrayFormula:
        case DataTable:
            // Written between the first cell of a shared formula, an array or
            // a data table and its text result.
            return;
        default:
            break;
        }
        keepFormulaText();
        if (record.type == FormulaText) {
            if (m_formulaWaitingForText)
                m_formulaText.append(record.data);
            return;
        }
        m_formulaWaitingForText.reset();
        if (record.data.size() >= smallestCellRecord(record.type))
            readCell(record);
    }

    void readCell(const BiffRecord& record)
    {
        const QByteArrayView data = record.data;
        const XlsCell cell{u16At(data, 0) + 1, u16At(data, 2) + 1, u16At(data, 4)};
        qsizetype at = 6;
        switch (record.type) {
        case Number:
            keep(cell, number(cell, doubleAt(data, 6)));
            break;
        case Rk:
            keep(cell, number(cell, rkNumber(u32At(data, 6))));
            break;
        case MultipleRk:
            // Row, first column, then a cell format and a number for each column.
            for (qsizetype entry = 4, column = cell.column; entry + 6 <= data.size(); entry += 6, ++column) {
                const XlsCell each{cell.row, int(column), u16At(data, entry)};
                keep(each, number(each, rkNumber(u32At(data, entry + 2))));
            }
            break;
        case LabelShared:
            keep(cell, sharedText(u32At(data, 6)));
            break;
        case Label:
        case RichLabel:
            keep(cell, m_context.text.read(data, at, 2));
            break;
        case BoolOrError:
            keep(cell, data[7] ? QVariant(errorText(quint8(data[6]))) : QVariant(data[6] != 0));
            break;
        case Formula:
            readFormulaResult(cell, data);
            break;
        default:
            break;
        }
    }

    // What the formula gave when it was last worked out.
    void readFormulaResult(const XlsCell& cell, QByteArrayView data)
    {
        if (u16At(data, 12) != 0xFFFF) {
            keep(cell, number(cell, doubleAt(data, 6)));
            return;
        }
        switch (quint8(data[6])) {
        case 0: m_formulaWaitingForText = cell; break;
        case 1: keep(cell, data[8] != 0); break;
        case 2: keep(cell, errorText(quint8(data[8]))); break;
        default: break; // an empty text
        }
    }

    // The text a formula gave, stored after it whatever its length, in its
    // record and those continuing it.
    void keepFormulaText()
    {
        if (m_formulaText.isEmpty() || !m_formulaWaitingForText)
            return;
        QString text;
        if (m_context.text.unicode()) {
            BiffContinuedRecords(m_formulaText).text(text);
        } else {
            // Before Excel 97, the bytes simply go on in the next record.
            QByteArray bytes;
            for (QByteArrayView part : std::as_const(m_formulaText))
                bytes += part;
            qsizetype at = 0;
            text = m_context.text.read(bytes, at, 2);
        }
        keep(*m_formulaWaitingForText, text);
        m_formulaText.clear();
        m_formulaWaitingForText.reset();
    }

    QVariant number(const XlsCell& cell, double value) const
    {
        return SpreadsheetNumberFormat::Value(value,
                                              m_context.kinds.value(cell.cellFormat, SpreadsheetNumberFormat::Kind::Number),
                                              m_context.globals.date1904);
    }

    QString sharedText(quint32 index) const
    {
        if (index >= quint32(m_context.globals.shared.size()))
            WorkbookDamaged(m_context.path, QStringLiteral("chaîne partagée %1 introuvable").arg(index));
        return m_context.globals.shared.at(qsizetype(index));
    }

    void keep(const XlsCell& cell, const QVariant& value)
    {
        m_context.budget.count(value, m_sheet.name(), cell.row, cell.column);
        m_sheet.setValue(cell.row, cell.column, value);
    }

    const XlsSheetContext& m_context;
    WorkbookSheetContent& m_sheet;
    std::optional<XlsCell> m_formulaWaitingForText;
    QList<QByteArrayView> m_formulaText; // its record and those continuing it
};

// Each sheet's records are read once: sheets are read in the order of their
// places in the stream, and one that starts inside another (a file naming the
// same records for many sheets) is refused before it is read.
void readSheetsInStreamOrder(const QByteArray& stream, const XlsGlobals& globals, const QString& path,
                             QList<WorkbookSheetContent>& sheets)
{
    QList<qsizetype> order(globals.sheets.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return globals.sheets[a].offset < globals.sheets[b].offset;
    });
    WorkbookReadingBudget budget(path);
    const XlsSheetContext context{globals, BiffText(globals.unicode, globals.codePage),
                                  SpreadsheetNumberFormat::OfCellFormats(globals.cellFormatIds, globals.formats), path,
                                  budget};
    qsizetype readUpTo = 0;
    qsizetype previous = -1;
    for (qsizetype index : order) {
        const XlsSheetEntry& entry = globals.sheets[index];
        if (previous >= 0 && entry.offset < readUpTo)
            WorkbookMessage(path, QStringLiteral("Le classeur %1 est refusé : ses feuilles « %2 » et « %3 » désignent "
                                                 "les mêmes enregistrements."))
                .value(globals.sheets[previous].name)
                .value(entry.name)
                .raise();
        readUpTo = XlsSheetReader(context, sheets[index]).read(stream, entry.offset);
        previous = index;
    }
}

} // namespace

QList<WorkbookSheetContent> SpreadsheetXlsLoader::Load(const QString& path, const QString& openedName)
{
    const QByteArray stream = workbookStream(path, openedName);
    const XlsGlobals globals = readGlobals(stream, path, {MaximumWorkbookSheets, true});
    WorkbookSheetList{globals.sheetCount, {}}.checkReadWhole(path);
    QList<WorkbookSheetContent> sheets;
    for (const XlsSheetEntry& entry : globals.sheets)
        sheets.append(WorkbookSheetContent(entry.name));
    readSheetsInStreamOrder(stream, globals, path, sheets);
    return sheets;
}

WorkbookSheetList SpreadsheetXlsLoader::Sheets(const QString& path, const QString& openedName, qsizetype named)
{
    const XlsGlobals globals = readGlobals(workbookStream(path, openedName), path, {named, false});
    WorkbookSheetList list;
    for (const XlsSheetEntry& entry : globals.sheets)
        list.add(entry.name, named);
    list.count = globals.sheetCount;
    return list;
}
