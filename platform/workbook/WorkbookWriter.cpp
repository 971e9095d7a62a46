/*
 * Turns the sheets collected in WorkbookSheet objects into an .xlsx file through libxlsxwriter.
 * save stages the file with StagedFiles and then publishes it; stage refuses a writer without
 * sheets and hands writeFile the name to write to. writeFile creates the library workbook, then
 * writeSheet lays down each sheet's column widths, merged areas and used cells, in that order. One
 * FormatTable is shared across all sheets, so each distinct look becomes one library format for
 * the whole workbook. Any AppError on the way frees the workbook unclosed and is rethrown with the
 * file's path; closing the workbook is what writes the file.
 */
#include "platform/workbook/WorkbookWriter.h"
#include "platform/files/StagedFiles.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/SpreadsheetCellReference.h"
#include "platform/workbook/SpreadsheetDateSerial.h"
#include "platform/workbook/SpreadsheetDisplayText.h"
#include "platform/workbook/SpreadsheetSheetName.h"

#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include <cmath>

namespace {

// Number formats of date and time values written into cells that set none.
const QString& DateFormat = WorkbookCellStyle::DateFormat;
// These are the number formats styleForValue gives to date-times and times; dates take the one
// WorkbookCellStyle shares.
const QString DateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");
const QString TimeFormat = QStringLiteral("hh:mm:ss");

// Excel's limit on the characters of one cell.
constexpr int MaximumCellText = 32767;

// Three errors get French wording; any other keeps the library's own text.
QString reason(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("le dossier n'existe pas ou n'accepte pas l'écriture");
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("impossible de créer un fichier temporaire");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("mémoire insuffisante");
    default:
        return QString::fromUtf8(lxw_strerror(error));
    }
}

void check(lxw_error error, const QString& what)
{
    if (error != LXW_NO_ERROR)
        throw AppError(what + QStringLiteral(" : ") + reason(error));
}

// Packs the channels as 0xRRGGBB: red 255, green 128, blue 0 give 0xFF8000. Alpha is dropped.
lxw_color_t color(const QColor& c)
{
    return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue());
}

uint8_t border(WorkbookCellStyle::Border b)
{
    switch (b) {
    case WorkbookCellStyle::Border::Thin: return LXW_BORDER_THIN;
    case WorkbookCellStyle::Border::Medium: return LXW_BORDER_MEDIUM;
    case WorkbookCellStyle::Border::Thick: return LXW_BORDER_THICK;
    case WorkbookCellStyle::Border::None: break;
    }
    return LXW_BORDER_NONE;
}

uint8_t horizontal(WorkbookCellStyle::Horizontal h)
{
    switch (h) {
    case WorkbookCellStyle::Horizontal::Left: return LXW_ALIGN_LEFT;
    case WorkbookCellStyle::Horizontal::Center: return LXW_ALIGN_CENTER;
    case WorkbookCellStyle::Horizontal::Right: return LXW_ALIGN_RIGHT;
    case WorkbookCellStyle::Horizontal::General: break;
    }
    // General writes no alignment, so the format keeps the default.
    return LXW_ALIGN_NONE;
}

uint8_t vertical(WorkbookCellStyle::Vertical v)
{
    switch (v) {
    case WorkbookCellStyle::Vertical::Center: return LXW_ALIGN_VERTICAL_CENTER;
    case WorkbookCellStyle::Vertical::Top: return LXW_ALIGN_VERTICAL_TOP;
    case WorkbookCellStyle::Vertical::Bottom: break;
    }
    // Bottom falls through to the return below, which writes the default bottom alignment
    // explicitly.
    return LXW_ALIGN_VERTICAL_BOTTOM;
}

// Writes only the properties the look sets. A flag set to false is left out, which gives the same
// result as the format's default.
void describe(lxw_format* format, const WorkbookCellStyle& style)
{
    if (style.fontName)
        format_set_font_name(format, style.fontName->toUtf8().constData());
    if (style.fontSize)
        format_set_font_size(format, *style.fontSize);
    if (style.bold.value_or(false))
        format_set_bold(format);
    if (style.italic.value_or(false))
        format_set_italic(format);
    if (style.underline.value_or(false))
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (style.fontColor)
        format_set_font_color(format, color(*style.fontColor));
    // A fill colour shows only with a pattern, so a solid pattern is set along with the colour.
    if (style.fillColor) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, color(*style.fillColor));
    }
    if (style.horizontal)
        format_set_align(format, horizontal(*style.horizontal));
    // format_set_align also takes vertical values and keeps them apart from the horizontal one, so
    // both calls take effect.
    if (style.vertical)
        format_set_align(format, vertical(*style.vertical));
    if (style.wrapText.value_or(false))
        format_set_text_wrap(format);
    if (style.border)
        format_set_border(format, border(*style.border));
    if (style.numberFormat)
        format_set_num_format(format, style.numberFormat->toUtf8().constData());
}

// The formats of one workbook, one per distinct look, by the look's key.
using FormatTable = QHash<QString, lxw_format*>;

lxw_format* formatFor(lxw_workbook* workbook, FormatTable& formats, const WorkbookCellStyle& style)
{
    // An empty look writes the cell with the library's default format.
    if (style.isEmpty())
        return nullptr;
    // operator[] inserts a null entry the first time a key is seen, so the format is made once per
    // distinct look. The workbook owns the format.
    lxw_format*& format = formats[style.key()];
    if (!format) {
        format = workbook_add_format(workbook);
        if (!format)
            throw AppError(QStringLiteral("mémoire insuffisante"));
        describe(format, style);
    }
    return format;
}

// A date value takes a date format unless the cell sets its own.
WorkbookCellStyle styleForValue(WorkbookCellStyle style, const QVariant& value)
{
    // A number format set on the cell is kept as it is, even for a date.
    if (style.numberFormat)
        return style;
    switch (value.typeId()) {
    case QMetaType::QDate: style.numberFormat = DateFormat; break;
    case QMetaType::QDateTime: style.numberFormat = DateTimeFormat; break;
    case QMetaType::QTime: style.numberFormat = TimeFormat; break;
    default: break;
    }
    return style;
}

std::optional<double> serialOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return SpreadsheetDateSerial::FromDate(value.toDate());
    case QMetaType::QDateTime: return SpreadsheetDateSerial::FromDateTime(value.toDateTime());
    case QMetaType::QTime: return SpreadsheetDateSerial::FromTime(value.toTime());
    default: return std::nullopt;
    }
}

void checkCell(lxw_error error, int row, int column)
{
    if (error != LXW_NO_ERROR)
        check(error, QStringLiteral("Cellule %1").arg(SpreadsheetCellReference::Text(row, column)));
}

// Rows and columns from 1, as everywhere outside this file.
void writeCell(lxw_worksheet* sheet, int row, int column, const QVariant& value, lxw_format* format)
{
    // Row 1, column 1 becomes 0, 0 in the library.
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    auto writeText = [&](const QString& text) {
        // left counts UTF-16 units before the UTF-8 conversion, so a text of 40000 characters is
        // cut to 32767.
        checkCell(worksheet_write_string(sheet, r, c, text.left(MaximumCellText).toUtf8().constData(), format),
                  row, column);
    };
    switch (value.typeId()) {
    // A cell with a look but no value is written as a blank cell carrying the format alone.
    case QMetaType::UnknownType:
        checkCell(worksheet_write_blank(sheet, r, c, format), row, column);
        return;
    case QMetaType::QString:
        writeText(value.toString());
        return;
    case QMetaType::Bool:
        checkCell(worksheet_write_boolean(sheet, r, c, value.toBool(), format), row, column);
        return;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        // A date before 1900 has no serial: it is kept as its text.
        if (const std::optional<double> serial = serialOf(value))
            checkCell(worksheet_write_number(sheet, r, c, *serial, format), row, column);
        else
            writeText(SpreadsheetDisplayText::Text(value));
        return;
    default: {
        const double number = value.toDouble();
        if (std::isfinite(number))
            checkCell(worksheet_write_number(sheet, r, c, number, format), row, column);
        else
            writeText(SpreadsheetDisplayText::Text(value));
    }
    }
}

void writeSheet(lxw_workbook* workbook, FormatTable& formats, const WorkbookSheet& source)
{
    // The library returns null for a name it refuses; addSheet has already made names unique among
    // this writer's sheets.
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, source.name().toUtf8().constData());
    if (!sheet)
        throw AppError(QStringLiteral("nom de feuille refusé : %1").arg(source.name()));
    for (const WorkbookSheet::ColumnWidth& width : source.columnWidths())
        check(worksheet_set_column(sheet, lxw_col_t(width.firstColumn - 1), lxw_col_t(width.lastColumn - 1),
                                   width.width, nullptr),
              QStringLiteral("Largeur de colonne"));
    // Merged areas first: writing them fills their cells, which the cells'
    // own values and looks then replace.
    for (const WorkbookRange& merged : source.mergedRanges())
        check(worksheet_merge_range(sheet, lxw_row_t(merged.firstRow - 1), lxw_col_t(merged.firstColumn - 1),
                                    lxw_row_t(merged.lastRow - 1), lxw_col_t(merged.lastColumn - 1), "",
                                    formatFor(workbook, formats, source.style(merged.firstRow, merged.firstColumn))),
              QStringLiteral("Fusion %1").arg(merged.text()));
    // Neighbouring cells mostly share their look: the last one is kept at hand.
    WorkbookCellStyle lastStyle;
    // Holds the previous cell's look and format, so formatFor, with its key, runs only when the
    // look changes.
    lxw_format* lastFormat = nullptr;
    for (const quint64 key : source.usedCellKeys()) {
        const int row = SpreadsheetCellReference::RowOfKey(key);
        const int column = SpreadsheetCellReference::ColumnOfKey(key);
        const QVariant value = source.value(row, column);
        const WorkbookCellStyle style = styleForValue(source.style(row, column), value);
        if (!(style == lastStyle)) {
            lastStyle = style;
            lastFormat = formatFor(workbook, formats, style);
        }
        // A used cell that holds no value and whose look turned out empty writes nothing.
        if (value.isValid() || lastFormat)
            writeCell(sheet, row, column, value, lastFormat);
    }
}

} // namespace

WorkbookWriter::WorkbookWriter() = default;
WorkbookWriter::~WorkbookWriter() = default;

WorkbookSheet& WorkbookWriter::addSheet(const QString& name)
{
    // Sheets live behind unique_ptr, so a reference returned here stays valid as more sheets are
    // added.
    m_sheets.push_back(std::make_unique<WorkbookSheet>(SpreadsheetSheetName::Unique(name, sheetNames())));
    return *m_sheets.back();
}

WorkbookSheet& WorkbookWriter::sheet(int index)
{
    if (index < 0 || index >= sheetCount())
        throw AppError(QStringLiteral("Feuille %1 inexistante dans le classeur.").arg(index + 1));
    return *m_sheets[size_t(index)];
}

QStringList WorkbookWriter::sheetNames() const
{
    QStringList names;
    for (const auto& sheet : m_sheets)
        names.append(sheet->name());
    return names;
}

void WorkbookWriter::save(const QString& path) const
{
    // The file is written through StagedFiles and published only once stage returns.
    StagedFiles file;
    stage(file, path);
    file.publish();
}

void WorkbookWriter::stage(StagedFiles& files, const QString& path) const
{
    const QString failure = QStringLiteral("Impossible d'enregistrer le classeur %1").arg(path);
    // This is refused before any file is made.
    if (m_sheets.empty())
        throw AppError(failure + QStringLiteral(" : il ne contient aucune feuille."));
    files.writeBy(path, [&](const QString& name) { writeFile(name, failure); });
}

void WorkbookWriter::writeFile(const QString& name, const QString& failure) const
{
    // QFile::encodeName gives the path in the form the operating system's file functions expect.
    lxw_workbook* workbook = workbook_new(QFile::encodeName(name).constData());
    if (!workbook)
        throw AppError(failure + QStringLiteral(" : mémoire insuffisante."));
    try {
        FormatTable formats;
        for (const auto& sheet : m_sheets)
            writeSheet(workbook, formats, *sheet);
    } catch (const AppError& error) {
        // Freed without closing: no file is written.
        lxw_workbook_free(workbook);
        // The inner message goes in brackets after the sentence naming the path.
        throw AppError(failure + QStringLiteral(" (") + error.message() + QStringLiteral(")."));
    }
    // workbook_close writes the file and frees the workbook.
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        throw AppError(failure + QStringLiteral(" : ") + reason(closed) + u'.');
}
