#include "platform/workbook/SpreadsheetXlsxLoader.h"
#include "platform/workbook/SpreadsheetCellReference.h"
#include "platform/workbook/SpreadsheetNumberFormat.h"
#include "platform/workbook/SpreadsheetZipArchive.h"
#include "platform/workbook/WorkbookMessage.h"
#include "platform/workbook/WorkbookReadingBudget.h"
#include "platform/workbook/WorkbookSharedTexts.h"
#include "platform/workbook/WorkbookXmlReader.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The longest name a package's part, a relationship's id or a sheet has:
// nothing longer names anything a spreadsheet program writes.
constexpr qsizetype LongestXlsxName = 255;

// The parts a workbook's relationships lead to that the reader reads.
enum class XlsxPartKind { Other, Workbook, Worksheet, SharedStrings, Styles };

struct XlsxRelationship {
    XlsxPartKind kind = XlsxPartKind::Other;
    QString target; // part name inside the package
};
using XlsxRelationships = QHash<QString, XlsxRelationship>;

struct XlsxWorkbookParts {
    bool date1904 = false;
    // The first sheets listed, as many as asked, and the count of all.
    QList<QPair<QString, QString>> sheets; // name, part
    qsizetype sheetCount = 0;
};

struct XlsxReadingContext {
    QString path;
    WorkbookSharedTexts sharedStrings;
    QList<SpreadsheetNumberFormat::Kind> cellFormats; // by style index
    bool date1904 = false;
};

// The package being read and what reading it may cost: every part is read
// as it is inflated, against one budget.
struct XlsxSource {
    const SpreadsheetZipArchive& archive;
    WorkbookReadingBudget& budget;

    std::unique_ptr<WorkbookXmlReader> open(const QString& part) const
    {
        return std::make_unique<WorkbookXmlReader>(archive.open(part), budget);
    }
};

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"
QString relationshipsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// A target longer than any part's name names none: it is kept only as far
// as a message shows it.
QString resolveTarget(const QString& sourcePart, QStringView target)
{
    const QString cut = target.left(LongestXlsxName + 1).toString();
    if (cut.startsWith(u'/'))
        return QDir::cleanPath(cut.mid(1));
    const QString folder = sourcePart.left(sourcePart.lastIndexOf(u'/') + 1);
    return QDir::cleanPath(folder + cut);
}

XlsxPartKind kindOfRelationship(QStringView type)
{
    if (type.endsWith(u"/officeDocument"))
        return XlsxPartKind::Workbook;
    if (type.endsWith(u"/worksheet"))
        return XlsxPartKind::Worksheet;
    if (type.endsWith(u"/sharedStrings"))
        return XlsxPartKind::SharedStrings;
    if (type.endsWith(u"/styles"))
        return XlsxPartKind::Styles;
    return XlsxPartKind::Other;
}

// Only the relationships to parts the reader reads are kept, at most one for
// each sheet a workbook may have and a few more.
XlsxRelationships readRelationships(const XlsxSource& source, const QString& sourcePart)
{
    XlsxRelationships relationships;
    const QString part = relationshipsPartOf(sourcePart);
    if (!source.archive.contains(part))
        return relationships;
    const std::unique_ptr<WorkbookXmlReader> xml = source.open(part);
    while (xml->next()) {
        if (!xml->isStart() || xml->name() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = xml->attributes();
        const XlsxPartKind kind = kindOfRelationship(attributes.value(QLatin1String("Type")));
        if (attributes.value(QLatin1String("TargetMode")) == u"External" || kind == XlsxPartKind::Other)
            continue;
        if (relationships.size() > MaximumWorkbookSheets + 2)
            source.budget.refuse(QStringLiteral("ses relations nomment plus de %1 feuilles").arg(MaximumWorkbookSheets),
                                 part);
        relationships.insert(attributes.value(QLatin1String("Id")).left(LongestXlsxName + 1).toString(),
                             {kind, resolveTarget(sourcePart, attributes.value(QLatin1String("Target")))});
    }
    return relationships;
}

QString partOfKind(const XlsxRelationships& relationships, XlsxPartKind kind, const QString& fallback)
{
    for (const XlsxRelationship& relationship : relationships) {
        if (relationship.kind == kind)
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
// element's end. Past what a cell may hold, the runs are passed over: whoever
// reads the text refuses it.
QString readRichText(WorkbookXmlReader& xml)
{
    QString text;
    for (const int depth = xml.depth(); xml.next() && xml.depth() >= depth;) {
        if (!xml.isStart())
            continue;
        if (xml.name() == u"t" && text.size() <= MaximumWorkbookCellText)
            text += xml.elementText();
        else if (xml.name() == u"t" || xml.name() == u"rPh")
            xml.skipElement();
    }
    return decodeEscapes(text);
}

WorkbookSharedTexts readSharedStrings(const XlsxSource& source, const QString& part)
{
    WorkbookSharedTexts strings;
    qint64 characters = 0;
    const std::unique_ptr<WorkbookXmlReader> xml = source.open(part);
    while (xml->next()) {
        if (!xml->isStart() || xml->name() != u"si")
            continue;
        if (strings.size() >= MaximumWorkbookSharedTexts)
            source.budget.refuse(QStringLiteral("il compte plus de %1 chaînes partagées, plus que les cellules qu'un "
                                                "classeur lu ici peut avoir")
                                     .arg(MaximumWorkbookSharedTexts),
                                 part);
        const QString text = readRichText(*xml);
        if (text.size() > MaximumWorkbookCellText)
            source.budget.refuse(QStringLiteral("sa chaîne partagée %1 compte plus des %2 caractères qu'une cellule "
                                                "de tableur peut contenir")
                                     .arg(strings.size())
                                     .arg(MaximumWorkbookCellText),
                                 part);
        characters += text.size();
        if (characters > MaximumWorkbookSharedCharacters)
            source.budget.refuse(QStringLiteral("ses chaînes partagées comptent plus de %1 caractères en tout")
                                     .arg(MaximumWorkbookSharedCharacters),
                                 part);
        strings.append(text);
    }
    return strings;
}

QList<SpreadsheetNumberFormat::Kind> readCellFormats(const XlsxSource& source, const QString& part)
{
    QHash<int, QString> codes;
    QList<int> formatIds;
    bool inCellFormats = false;
    const std::unique_ptr<WorkbookXmlReader> xml = source.open(part);
    while (xml->next()) {
        if (xml->isEnd() && xml->name() == u"cellXfs")
            inCellFormats = false;
        if (!xml->isStart())
            continue;
        const QXmlStreamAttributes attributes = xml->attributes();
        if (xml->name() == u"numFmt") {
            const QStringView code = attributes.value(QLatin1String("formatCode"));
            if (codes.size() >= MaximumWorkbookNumberFormats || code.size() > MaximumWorkbookNumberFormatCode)
                source.budget.refuse(QStringLiteral("ses formats de nombre dépassent %1, ou l'un d'eux %2 caractères")
                                         .arg(MaximumWorkbookNumberFormats)
                                         .arg(MaximumWorkbookNumberFormatCode),
                                     part);
            codes.insert(attributes.value(QLatin1String("numFmtId")).toInt(), code.toString());
        } else if (xml->name() == u"cellXfs") {
            inCellFormats = true;
        } else if (inCellFormats && xml->name() == u"xf") {
            if (formatIds.size() >= MaximumWorkbookCellFormats)
                source.budget.refuse(QStringLiteral("il compte plus de %1 styles de cellule").arg(MaximumWorkbookCellFormats),
                                     part);
            formatIds.append(attributes.value(QLatin1String("numFmtId")).toInt());
        }
    }
    return SpreadsheetNumberFormat::OfCellFormats(formatIds, codes);
}

// The worksheets listed (chart sheets and the like are not), each with the
// part holding it. Those past the first `keptSheets` are counted, not kept:
// a list of millions costs a count. A name is kept one character past the
// longest a sheet may have, for Load to refuse.
XlsxWorkbookParts readWorkbook(const XlsxSource& source, const QString& part, const XlsxRelationships& relationships,
                               qsizetype keptSheets)
{
    XlsxWorkbookParts workbook;
    const std::unique_ptr<WorkbookXmlReader> xml = source.open(part);
    while (xml->next()) {
        if (!xml->isStart())
            continue;
        const QXmlStreamAttributes attributes = xml->attributes();
        if (xml->name() == u"workbookPr") {
            const QStringView date1904 = attributes.value(QLatin1String("date1904"));
            workbook.date1904 = date1904 == u"1" || date1904 == u"true";
        } else if (xml->name() == u"sheet") {
            QStringView id;
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (attribute.name() == u"id")
                    id = attribute.value();
            }
            const auto relationship = relationships.constFind(id.toString());
            if (relationship == relationships.cend() || relationship->kind != XlsxPartKind::Worksheet)
                continue;
            if (workbook.sheetCount++ < keptSheets)
                workbook.sheets.append(qMakePair(
                    attributes.value(QLatin1String("name")).left(LongestXlsxName + 1).toString(), relationship->target));
        }
    }
    return workbook;
}

QVariant numberValue(const QString& text, int style, const XlsxReadingContext& context)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return text;
    return SpreadsheetNumberFormat::Value(
        number, context.cellFormats.value(style, SpreadsheetNumberFormat::Kind::Number), context.date1904);
}

QVariant cellValue(QStringView type, const QString& text, int style, const XlsxReadingContext& context)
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
void readCell(WorkbookXmlReader& xml, int row, int& column, const XlsxReadingContext& context,
              WorkbookReadingBudget& budget, WorkbookSheetContent& sheet)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    int referencedRow = row;
    int referencedColumn = column + 1;
    SpreadsheetCellReference::Parse(attributes.value(QLatin1String("r")), referencedRow, referencedColumn);
    column = referencedColumn;
    const QStringView type = attributes.value(QLatin1String("t"));
    const int style = attributes.value(QLatin1String("s")).toInt();
    QString text;
    for (const int depth = xml.depth(); xml.next() && xml.depth() >= depth;) {
        if (!xml.isStart())
            continue;
        if (xml.name() == u"v")
            text = xml.elementText();
        else if (xml.name() == u"is")
            text = readRichText(xml);
        else
            xml.skipElement();
    }
    const QVariant value = cellValue(type, text, style, context);
    budget.count(value, sheet.name(), referencedRow, referencedColumn);
    sheet.setValue(referencedRow, referencedColumn, value);
}

WorkbookSheetContent readSheet(const XlsxSource& source, const QString& name, const QString& part,
                               const XlsxReadingContext& context)
{
    WorkbookSheetContent sheet(name);
    const std::unique_ptr<WorkbookXmlReader> xml = source.open(part);
    int row = 0;
    int column = 0;
    while (xml->next()) {
        if (!xml->isStart())
            continue;
        if (xml->name() == u"row") {
            bool numbered = false;
            const int number = xml->attributes().value(QLatin1String("r")).toInt(&numbered);
            row = numbered ? number : row + 1;
            column = 0;
        } else if (xml->name() == u"c") {
            readCell(*xml, std::max(row, 1), column, context, source.budget, sheet);
        }
    }
    return sheet;
}

// The workbook part of the package and the relationships it names.
struct XlsxPackageWorkbook {
    QString part;
    XlsxRelationships relationships;
};

XlsxPackageWorkbook packageWorkbook(const XlsxSource& source, const QString& path)
{
    XlsxPackageWorkbook workbook;
    workbook.part = partOfKind(readRelationships(source, QString()), XlsxPartKind::Workbook,
                               QStringLiteral("xl/workbook.xml"));
    if (!source.archive.contains(workbook.part))
        WorkbookMessage(path, QStringLiteral("Le fichier %1 est une archive zip mais pas un classeur Excel.")).raise();
    workbook.relationships = readRelationships(source, workbook.part);
    return workbook;
}

// A workbook gives each sheet a part of its own, and a name a spreadsheet
// program can show: a part named again would be inflated again for every
// sheet naming it.
void checkSheets(const XlsxWorkbookParts& workbook, const QString& path)
{
    WorkbookSheetList{workbook.sheetCount, {}}.checkReadWhole(path);
    QHash<QString, QString> sheetOfPart;
    for (const auto& [name, target] : workbook.sheets) {
        if (name.size() > LongestXlsxName)
            WorkbookMessage(path, QStringLiteral("Le classeur %1 est refusé : le nom de sa feuille « %2 » dépasse les "
                                                 "%3 caractères qu'un tableur donne à une feuille."))
                .value(name)
                .number(LongestXlsxName)
                .raise();
        const QString part = target.toLower();
        if (sheetOfPart.contains(part))
            WorkbookMessage(path, QStringLiteral("Le classeur %1 est refusé : ses feuilles « %2 » et « %3 » désignent "
                                                 "la même partie %4."))
                .value(sheetOfPart.value(part))
                .value(name)
                .value(target)
                .raise();
        sheetOfPart.insert(part, name);
    }
}

} // namespace

QList<WorkbookSheetContent> SpreadsheetXlsxLoader::Load(const QString& path, const QString& openedName)
{
    const SpreadsheetZipArchive archive(path, openedName);
    WorkbookReadingBudget budget(path);
    const XlsxSource source{archive, budget};
    const XlsxPackageWorkbook package = packageWorkbook(source, path);
    const XlsxRelationships& relationships = package.relationships;
    const XlsxWorkbookParts workbook = readWorkbook(source, package.part, relationships, MaximumWorkbookSheets);
    checkSheets(workbook, path);

    XlsxReadingContext context;
    context.path = path;
    context.date1904 = workbook.date1904;
    const QString sharedStrings = partOfKind(relationships, XlsxPartKind::SharedStrings, QString());
    if (!sharedStrings.isEmpty() && archive.contains(sharedStrings))
        context.sharedStrings = readSharedStrings(source, sharedStrings);
    const QString styles = partOfKind(relationships, XlsxPartKind::Styles, QString());
    if (!styles.isEmpty() && archive.contains(styles))
        context.cellFormats = readCellFormats(source, styles);

    // A shared text is handed to every cell naming it without a copy, but
    // whoever reads the cells may copy each: they count as many times.
    QList<WorkbookSheetContent> sheets;
    for (const auto& [name, target] : workbook.sheets)
        sheets.append(readSheet(source, name, target, context));
    return sheets;
}

WorkbookSheetList SpreadsheetXlsxLoader::Sheets(const QString& path, const QString& openedName, qsizetype named)
{
    const SpreadsheetZipArchive archive(path, openedName);
    WorkbookReadingBudget budget(path);
    const XlsxSource source{archive, budget};
    const XlsxPackageWorkbook package = packageWorkbook(source, path);
    const XlsxWorkbookParts workbook = readWorkbook(source, package.part, package.relationships, named);
    WorkbookSheetList list;
    for (const auto& sheet : workbook.sheets)
        list.add(sheet.first, named);
    list.count = workbook.sheetCount;
    return list;
}
