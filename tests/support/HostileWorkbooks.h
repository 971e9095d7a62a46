#pragma once

#include "support/XlsxPackage.h"

// .xlsx workbooks of a few kilobytes shaped to cost a reader much for what
// they store: names, indexes and nesting a million long, parts inflating to
// tens of megabytes, millions of texts, cells, styles, sheets. Each is read or
// refused in bounded time, memory and words. `count` is the million of each
// (smaller for a quick run); the parts that inflate take `count` × 30 bytes.
namespace HostileWorkbooks {

using XlsxPackage::Main;
using XlsxPackage::Parts;

struct Shape {
    QByteArray name;
    Parts parts;
};

inline QByteArray Repeated(const QByteArray& piece, qsizetype count)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * count);
    for (qsizetype i = 0; i < count; ++i)
        bytes += piece;
    return bytes;
}

inline QByteArray Cell(const QByteArray& content)
{
    return R"(<sheetData><row r="1"><c r="A1")" + content + "</c></row></sheetData>";
}

// Two sheets named with `count` letters each.
inline Parts LongSheetNames(int count)
{
    return {{"_rels/.rels", XlsxPackage::PackageRelationships()},
            {"xl/book.xml", XlsxPackage::Book({QByteArray(count, 'A'), QByteArray(count, 'B')})},
            {"xl/_rels/book.xml.rels", XlsxPackage::RelationshipsTo({"sheet1.xml", "sheet2.xml"})},
            {"xl/sheet1.xml", "<worksheet " + Main + "><sheetData/></worksheet>"},
            {"xl/sheet2.xml", "<worksheet " + Main + "><sheetData/></worksheet>"}};
}

// `count` sheets listed, none of whose parts the package holds.
inline Parts ManySheets(int count)
{
    return {{"_rels/.rels", XlsxPackage::PackageRelationships()},
            {"xl/book.xml", XlsxPackage::BookOfSheets(count)},
            {"xl/_rels/book.xml.rels", XlsxPackage::RelationshipsTo(QList<QByteArray>(count, "sheet.xml"))}};
}

// Every shape, `count` standing for a million.
inline QList<Shape> All(int count)
{
    const QByteArray nested = Repeated("<a>", count) + Repeated("</a>", count);
    const QByteArray blanks(qsizetype(count) * 30, ' ');
    Parts unclosed = XlsxPackage::OneSheet({});
    unclosed.last().second = "<worksheet " + Main + "><sheetData>" + Repeated("<a>", count);
    return {
        {"noms-de-feuilles", LongSheetNames(count)},
        {"indice-partage", XlsxPackage::OneSheet(Cell(R"( t="s"><v>)" + QByteArray(count, '9') + "</v>"),
                                                 "<si><t>a</t></si>")},
        {"imbrication-feuille", XlsxPackage::OneSheet("<sheetData>" + nested + "</sheetData>")},
        {"imbrication-partagee", XlsxPackage::OneSheet(Cell(R"( t="s"><v>0</v>)"), "<si>" + nested + "</si>")},
        {"imbrication-cellule", XlsxPackage::OneSheet(Cell(">" + nested))},
        {"imbrication-ouverte", unclosed},
        {"parties-gonflees", XlsxPackage::OneSheet("<sheetData>" + blanks + "</sheetData>", blanks, blanks)},
        {"chaines-partagees", XlsxPackage::OneSheet(Cell(R"( t="s"><v>)" + QByteArray::number(count - 1) + "</v>"),
                                                    Repeated("<si><t>a</t></si>", count))},
        {"cellules-identiques",
         XlsxPackage::OneSheet("<sheetData>" + Repeated("<row>" + Repeated("<c><v>1</v></c>", 1000) + "</row>", count / 1000)
                               + "</sheetData>")},
        {"feuilles", ManySheets(count * 7 / 100)},
        {"styles", XlsxPackage::OneSheet(Cell(R"( s="1"><v>1</v>)"), {},
                                         "<cellXfs>" + Repeated(R"(<xf numFmtId="0"/>)", count) + "</cellXfs>")},
        {"formats-crochets",
         XlsxPackage::OneSheet(Cell(R"( s="1"><v>1</v>)"), {},
                               "<numFmts>" + Repeated(R"(<numFmt numFmtId="164" formatCode=")" + QByteArray(1000, '[')
                                                          + R"("/>)", count / 100)
                                   + R"(</numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs>)")},
    };
}

} // namespace HostileWorkbooks
