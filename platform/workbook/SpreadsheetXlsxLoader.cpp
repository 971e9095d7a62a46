#include "platform/workbook/SpreadsheetXlsxLoader.h"
#include "platform/workbook/SpreadsheetCellReference.h"
#include "platform/workbook/SpreadsheetNumberFormat.h"
#include "platform/workbook/SpreadsheetZipArchive.h"
#include "platform/workbook/WorkbookMessage.h"
#include "platform/workbook/WorkbookSharedTexts.h"
#include "platform/workbook/WorkbookTextBudget.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

struct Relationship {
    QString type;
    QString target; // part name inside the package
};
using Relationships = QHash<QString, Relationship>;

struct WorkbookParts {
    bool date1904 = false;
    // The first sheets listed, as many as asked, and the count of all.
    QList<QPair<QString, QString>> sheets; // name, part
    qsizetype sheetCount = 0;
};

struct ReadingContext {
    QString path;
    WorkbookSharedTexts sharedStrings;
    QList<SpreadsheetNumberFormat::Kind> cellFormats; // by style index
    bool date1904 = false;
};

void checkXml(const QXmlStreamReader& xml, const QString& path, const QString& part)
{
    if (xml.hasError())
        WorkbookMessage(path, QStringLiteral("Le classeur %1 est endommagé : %2, ligne %3 (%4)."))
            .value(part)
            .number(xml.lineNumber())
            .value(xml.errorString())
            .raise();
}

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"
QString relationshipsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

QString resolveTarget(const QString& sourcePart, const QString& target)
{
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    const QString folder = sourcePart.left(sourcePart.lastIndexOf(u'/') + 1);
    return QDir::cleanPath(folder + target);
}

Relationships readRelationships(const SpreadsheetZipArchive& archive, const QString& path, const QString& sourcePart)
{
    Relationships relationships;
    const QString part = relationshipsPartOf(sourcePart);
    if (!archive.contains(part))
        return relationships;
    QXmlStreamReader xml(archive.read(part));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.value(QLatin1String("TargetMode")) == u"External")
            continue;
        relationships.insert(attributes.value(QLatin1String("Id")).toString(),
                             {attributes.value(QLatin1String("Type")).toString(),
                              resolveTarget(sourcePart, attributes.value(QLatin1String("Target")).toString())});
    }
    checkXml(xml, path, part);
    return relationships;
}

QString partOfType(const Relationships& relationships, QStringView typeEnding, const QString& fallback)
{
    for (const Relationship& relationship : relationships) {
        if (relationship.type.endsWith(typeEnding))
            return relationship.target;
    }
    return fallback;
}

// Texts keep characters that XML cannot carry as _xHHHH_.
QString decodeEscapes(QString text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString decoded;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& match : escape.globalMatch(text)) {
        decoded += text.mid(last, match.capturedStart() - last);
        decoded += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        last = match.capturedEnd();
    }
    return decoded + text.mid(last);
}

// The text of a shared string (<si>) or an inline string (<is>): its runs'
// <t> elements joined, without the phonetic guides (<rPh>). Reads up to the
// element's end.
QString readRichText(QXmlStreamReader& xml)
{
    QString text;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"t")
                text += xml.readElementText();
            else if (xml.name() == u"rPh")
                xml.skipCurrentElement();
            else
                ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return decodeEscapes(text);
}

WorkbookSharedTexts readSharedStrings(const QByteArray& bytes, const QString& path)
{
    WorkbookSharedTexts strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(readRichText(xml));
    }
    checkXml(xml, path, QStringLiteral("sharedStrings"));
    return strings;
}

QList<SpreadsheetNumberFormat::Kind> readCellFormats(const QByteArray& bytes, const QString& path)
{
    QHash<int, QString> codes;
    QList<int> formatIds;
    bool inCellFormats = false;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellFormats = false;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"numFmt")
            codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(), xml.attributes().value(QLatin1String("formatCode")).toString());
        else if (xml.name() == u"cellXfs")
            inCellFormats = true;
        else if (inCellFormats && xml.name() == u"xf")
            formatIds.append(xml.attributes().value(QLatin1String("numFmtId")).toInt());
    }
    checkXml(xml, path, QStringLiteral("styles"));
    return SpreadsheetNumberFormat::OfCellFormats(formatIds, codes);
}

// The worksheets listed (chart sheets and the like are not), each with the
// part holding it. Those past the first `keptSheets` are counted, not kept:
// a list of millions costs a count.
WorkbookParts readWorkbook(const QByteArray& bytes, const QString& path, const QString& part,
                           const Relationships& relationships, qsizetype keptSheets)
{
    WorkbookParts workbook;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"workbookPr") {
            const QStringView date1904 = attributes.value(QLatin1String("date1904"));
            workbook.date1904 = date1904 == u"1" || date1904 == u"true";
        } else if (xml.name() == u"sheet") {
            QString id;
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            }
            const auto relationship = relationships.constFind(id);
            if (relationship == relationships.cend() || !relationship->type.endsWith(u"/worksheet"))
                continue;
            if (workbook.sheetCount++ < keptSheets)
                workbook.sheets.append(qMakePair(attributes.value(QLatin1String("name")).toString(), relationship->target));
        }
    }
    checkXml(xml, path, part);
    return workbook;
}

QVariant numberValue(const QString& text, int style, const ReadingContext& context)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return text;
    return SpreadsheetNumberFormat::Value(
        number, context.cellFormats.value(style, SpreadsheetNumberFormat::Kind::Number), context.date1904);
}

QVariant cellValue(QStringView type, const QString& text, int style, const ReadingContext& context)
{
    if (type == u"s") {
        bool ok = false;
        const int index = text.toInt(&ok);
        if (!ok || index < 0 || index >= context.sharedStrings.size())
            WorkbookMessage(context.path, QStringLiteral("Le classeur %1 est endommagé : chaîne partagée %2 introuvable."))
                .value(text)
                .raise();
        return context.sharedStrings.at(index);
    }
    if (type == u"b")
        return text.trimmed() == u"1" || text.trimmed() == u"true";
    if (type == u"str" || type == u"e" || type == u"inlineStr")
        return text;
    if (type == u"d") {
        const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
        return dateTime.time() == QTime(0, 0) ? QVariant(dateTime.date()) : QVariant(dateTime);
    }
    return text.isEmpty() ? QVariant() : numberValue(text, style, context);
}

// One <c> element, read up to its end; the position comes from its r
// attribute, or follows the previous cell of the row when it has none.
void readCell(QXmlStreamReader& xml, int row, int& column, const ReadingContext& context, WorkbookTextBudget& budget,
              WorkbookSheetContent& sheet)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    int referencedRow = row;
    int referencedColumn = column + 1;
    SpreadsheetCellReference::Parse(attributes.value(QLatin1String("r")), referencedRow, referencedColumn);
    column = referencedColumn;
    const QString type = attributes.value(QLatin1String("t")).toString();
    const int style = attributes.value(QLatin1String("s")).toInt();
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"v")
            text = xml.readElementText();
        else if (xml.name() == u"is")
            text = readRichText(xml);
        else
            xml.skipCurrentElement();
    }
    const QVariant value = cellValue(type, text, style, context);
    budget.count(value, sheet.name(), referencedRow, referencedColumn);
    sheet.setValue(referencedRow, referencedColumn, value);
}

WorkbookSheetContent readSheet(const QString& name, const QByteArray& bytes, const ReadingContext& context,
                               WorkbookTextBudget& budget)
{
    WorkbookSheetContent sheet(name);
    QXmlStreamReader xml(bytes);
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            bool numbered = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&numbered);
            row = numbered ? number : row + 1;
            column = 0;
        } else if (xml.name() == u"c") {
            readCell(xml, std::max(row, 1), column, context, budget, sheet);
        }
    }
    checkXml(xml, context.path, name);
    return sheet;
}

} // namespace

namespace {

// The workbook part of the package and the relationships it names.
struct PackageWorkbook {
    QString part;
    Relationships relationships;
};

PackageWorkbook packageWorkbook(const SpreadsheetZipArchive& archive, const QString& path)
{
    PackageWorkbook workbook;
    workbook.part = partOfType(readRelationships(archive, path, QString()), u"/officeDocument",
                               QStringLiteral("xl/workbook.xml"));
    if (!archive.contains(workbook.part))
        WorkbookMessage(path, QStringLiteral("Le fichier %1 est une archive zip mais pas un classeur Excel.")).raise();
    workbook.relationships = readRelationships(archive, path, workbook.part);
    return workbook;
}

} // namespace

QList<WorkbookSheetContent> SpreadsheetXlsxLoader::Load(const QString& path, const QString& openedName)
{
    const SpreadsheetZipArchive archive(path, openedName);
    const PackageWorkbook package = packageWorkbook(archive, path);
    const Relationships& relationships = package.relationships;
    const WorkbookParts workbook =
        readWorkbook(archive.read(package.part), path, package.part, relationships, MaximumWorkbookSheets);
    WorkbookSheetList{workbook.sheetCount, {}}.checkReadWhole(path);

    ReadingContext context;
    context.path = path;
    context.date1904 = workbook.date1904;
    const QString sharedStrings = partOfType(relationships, u"/sharedStrings", QString());
    if (!sharedStrings.isEmpty() && archive.contains(sharedStrings))
        context.sharedStrings = readSharedStrings(archive.read(sharedStrings), path);
    const QString styles = partOfType(relationships, u"/styles", QString());
    if (!styles.isEmpty() && archive.contains(styles))
        context.cellFormats = readCellFormats(archive.read(styles), path);

    // A shared text is handed to every cell naming it without a copy, but
    // whoever reads the cells may copy each: they count as many times.
    WorkbookTextBudget budget(path);
    QList<WorkbookSheetContent> sheets;
    QHash<QString, QString> sheetOfPart;
    for (const auto& [name, target] : workbook.sheets) {
        // A workbook gives each sheet a part of its own: one named again would
        // be inflated again for every sheet that names it.
        const QString part = target.toLower();
        if (sheetOfPart.contains(part))
            WorkbookMessage(path, QStringLiteral("Le classeur %1 est refusé : ses feuilles « %2 » et « %3 » désignent "
                                                 "la même partie %4."))
                .value(sheetOfPart.value(part))
                .value(name)
                .value(target)
                .raise();
        sheetOfPart.insert(part, name);
        sheets.append(readSheet(name, archive.read(target), context, budget));
    }
    return sheets;
}

WorkbookSheetList SpreadsheetXlsxLoader::Sheets(const QString& path, const QString& openedName, qsizetype named)
{
    const SpreadsheetZipArchive archive(path, openedName);
    const PackageWorkbook package = packageWorkbook(archive, path);
    const WorkbookParts workbook =
        readWorkbook(archive.read(package.part), path, package.part, package.relationships, named);
    WorkbookSheetList list;
    for (const auto& sheet : workbook.sheets)
        list.add(sheet.first, named);
    list.count = workbook.sheetCount;
    return list;
}
