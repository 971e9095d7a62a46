#include "data/ui/DataSetExport.h"
#include "platform/files/StagedFiles.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/workbook/SpreadsheetDisplayText.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "platform/workbook/WorkbookWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString ExportedTo = QStringLiteral("Vos données ont été exportées vers le fichier Excel ayant pour nom \n");

// Where the column titles and the first record go when there is a title.
constexpr int HeaderRow = 4;
constexpr int FirstDataRowUnderTitle = 5;

// The value as the database means it: the driver hands decimal columns over
// as text, which is read back as the number it is.
QVariant fieldValue(const QSqlField& field)
{
    const QVariant value = field.value();
    if (value.isNull())
        return {};
    switch (field.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            const double number = value.toString().toDouble(&ok);
            return ok ? QVariant(number) : value;
        }
        return value;
    default:
        return value;
    }
}

// A text as a JSON string, quotes included, escaped by Qt's own JSON writer
// (quotes, backslashes and control characters), so that a name holding any
// of them leaves the text valid. The objects are assembled around such
// strings because they keep the columns in the query's order.
QString jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
}

// One JSON object per record, in order.
QStringList recordObjects(const SqlResult& dataSet)
{
    QStringList objects;
    for (const QSqlRecord& record : dataSet.rows) {
        QString text;
        DataSetRecordToJSON(record, text);
        objects.append(text);
    }
    return objects;
}

// folder/fileName.xlsx in the folder the user picks, when no such file exists there.
QString newWorkbookPath(const QString& fileName)
{
    const QString folder = WorkbookFolderDialog::Choose(QStringLiteral("Exporter vers le répertoire"));
    if (folder.isEmpty())
        throw AppError(QStringLiteral("Impossible d'ouvrir le repertoire"));
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(fileName + QStringLiteral(".xlsx")));
    if (QFileInfo::exists(path))
        throw AppError(QStringLiteral("Le fichier destination :") + path + QStringLiteral("Existe déjà."));
    return path;
}

// Builds and saves the workbook; any failure reaches the user as the export's error.
void saveWorkbook(const QString& path, const std::function<void(WorkbookWriter&)>& fill)
{
    try {
        WorkbookWriter workbook;
        fill(workbook);
        workbook.save(path);
    } catch (const AppError& error) {
        throw AppError(QStringLiteral("Une erreur est survenue :\n") + error.message());
    }
}

void writeTitle(WorkbookSheet& sheet, const QString& title)
{
    sheet.setStyle(1, 1, WorkbookCellStyle{.fontName = QStringLiteral("Arial"), .fontSize = 12, .bold = true,
                                           .horizontal = WorkbookCellStyle::Horizontal::Center});
    sheet.setValue(1, 1, title);
}

void writeRow(WorkbookSheet& sheet, int row, const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        sheet.setValue(row, i + 1, texts.at(i));
}

// Writes the records' fields at the given positions from row firstRow, one
// column each. Amounts stay numbers and dates dates, so that a spreadsheet
// sums and sorts them; only a column of texts takes the text format, which
// keeps a matricule or a telephone number as typed when a user edits it.
void writeRecords(WorkbookSheet& sheet, const SqlResult& dataSet, const QList<int>& fields, int firstRow,
                  int firstColumn = 1)
{
    const int lastRow = firstRow + int(dataSet.rows.size()) - 1;
    for (int i = 0; i < fields.size(); ++i) {
        const int column = firstColumn + i;
        if (lastRow >= firstRow && dataSet.columns.field(fields.at(i)).metaType().id() == QMetaType::QString)
            sheet.setStyle(WorkbookRange{firstRow, column, lastRow, column},
                           WorkbookCellStyle{.numberFormat = WorkbookCellStyle::TextFormat});
    }
    int row = firstRow;
    for (const QSqlRecord& record : dataSet.rows) {
        for (int i = 0; i < fields.size(); ++i)
            sheet.setValue(row, firstColumn + i, fieldValue(record.field(fields.at(i))));
        ++row;
    }
}

// The positions of the fields whose names are not in the ";"-separated list.
QList<int> keptFields(const QSqlRecord& record, const QString& excludedColumns)
{
    QStringList excluded;
    for (const QString& name : excludedColumns.split(u';', Qt::SkipEmptyParts))
        excluded.append(name.trimmed());
    QList<int> kept;
    for (int i = 0; i < record.count(); ++i) {
        if (!excluded.contains(record.fieldName(i), Qt::CaseInsensitive))
            kept.append(i);
    }
    return kept;
}

} // namespace

void FieldToJSONPair(const QSqlField& field, QString& text)
{
    text = jsonString(field.name()) + QStringLiteral(" : ") + jsonString(SpreadsheetDisplayText::Text(fieldValue(field)));
}

void DataSetRecordToJSON(const QSqlRecord& record, QString& text)
{
    QStringList pairs;
    for (int i = 0; i < record.count(); ++i) {
        QString pair;
        FieldToJSONPair(record.field(i), pair);
        pairs.append(pair);
    }
    text = u'{' + pairs.join(QStringLiteral(", ")) + u'}';
}

void DataSetToJSONArray(const SqlResult& dataSet, QString& text)
{
    text = u'[' + recordObjects(dataSet).join(QStringLiteral(", ")) + u']';
}

QByteArray DataSetToJSONLines(const SqlResult& dataSet)
{
    return (u'[' + CrLf + recordObjects(dataSet).join(u',' + CrLf) + CrLf + u']' + CrLf).toUtf8();
}

void DataSetToJSONFile(const SqlResult& dataSet, const QString& fileName)
{
    StagedFiles::Save(fileName, DataSetToJSONLines(dataSet));
}

void DataSetToJSONFile(SqlDataSet& dataSet, const QString& fileName)
{
    DataSetToJSONFile(dataSet.result(), fileName);
    dataSet.close();
}

void ExportDataSetToExcel(const SqlResult& dataSet, const QString& fileName, const QString& title,
                          const QString& excludedColumns, bool dataOnly)
{
    const QString path = newWorkbookPath(fileName);
    saveWorkbook(path, [&](WorkbookWriter& workbook) {
        WorkbookSheet& sheet = workbook.addSheet(fileName);
        // The names come from the result's columns, known even when no row came back.
        const QList<int> fields = keptFields(dataSet.columns, excludedColumns);
        if (!dataOnly) {
            writeTitle(sheet, title);
            QStringList names;
            for (int field : fields)
                names.append(dataSet.columns.fieldName(field));
            writeRow(sheet, HeaderRow, names);
        }
        writeRecords(sheet, dataSet, fields, dataOnly ? 1 : FirstDataRowUnderTitle);
    });
    MessageDialogs::Information(ExportedTo + path);
}

void ExportListToExcel(const SqlResult& dataSet, const QString& fileName, const QString& title,
                       const QList<ExportColumn>& columns)
{
    QList<int> fields;
    QStringList headings = {QStringLiteral("N°")};
    for (const ExportColumn& column : columns) {
        const int field = dataSet.columns.indexOf(column.field);
        if (field < 0)
            throw AppError(QStringLiteral("La colonne %1 n'existe pas dans les données.").arg(column.field));
        fields.append(field);
        headings.append(column.heading);
    }
    for (int field = 0; field < dataSet.columns.count(); ++field) {
        if (!fields.contains(field)) {
            fields.append(field);
            headings.append(dataSet.columns.fieldName(field));
        }
    }
    const QString path = newWorkbookPath(fileName);
    saveWorkbook(path, [&](WorkbookWriter& workbook) {
        WorkbookSheet& sheet = workbook.addSheet(fileName);
        writeTitle(sheet, title);
        writeRow(sheet, HeaderRow, headings);
        for (int row = 0; row < dataSet.rows.size(); ++row)
            sheet.setValue(FirstDataRowUnderTitle + row, 1, row + 1);
        writeRecords(sheet, dataSet, fields, FirstDataRowUnderTitle, 2);
    });
    MessageDialogs::Information(ExportedTo + path);
}

void ExporterDataSetVersExcel(const SqlResult& dataSet, const QString& fileName, const QString& title,
                              const QList<int>& columns, const QStringList& titles)
{
    const QString path = newWorkbookPath(fileName);
    saveWorkbook(path, [&](WorkbookWriter& workbook) {
        for (int column : columns) {
            if (column < 0 || column >= dataSet.columns.count())
                throw AppError(QStringLiteral("La colonne %1 n'existe pas dans les données.").arg(column));
        }
        WorkbookSheet& sheet = workbook.addSheet(fileName);
        writeTitle(sheet, title);
        writeRow(sheet, HeaderRow, titles);
        writeRecords(sheet, dataSet, columns, FirstDataRowUnderTitle);
    });
    MessageDialogs::Information(QStringLiteral("Données enregistrées dans le fichier : ") + path);
}

void ExportTableToExcel(const QString& fileName, const QString& title, const QStringList& titles,
                        const QList<QVariantList>& rows)
{
    const QString path = newWorkbookPath(fileName);
    saveWorkbook(path, [&](WorkbookWriter& workbook) {
        WorkbookSheet& sheet = workbook.addSheet(fileName);
        writeTitle(sheet, title);
        writeRow(sheet, HeaderRow, titles);
        const int lastRow = FirstDataRowUnderTitle + int(rows.size()) - 1;
        for (int column = 0; column < titles.size() && !rows.isEmpty(); ++column) {
            if (rows.first().value(column).metaType().id() == QMetaType::QString)
                sheet.setStyle(WorkbookRange{FirstDataRowUnderTitle, column + 1, lastRow, column + 1},
                               WorkbookCellStyle{.numberFormat = WorkbookCellStyle::TextFormat});
        }
        int row = FirstDataRowUnderTitle;
        for (const QVariantList& values : rows) {
            for (int column = 0; column < values.size(); ++column)
                sheet.setValue(row, column + 1, values.at(column));
            ++row;
        }
    });
    MessageDialogs::Information(QStringLiteral("Données enregistrées dans le fichier : ") + path);
}
