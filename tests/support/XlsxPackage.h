#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <utility>

#include <zip.h>

// .xlsx packages written part by part with minizip, so that a test stores
// exactly the XML it wants, whatever a spreadsheet program would write.
namespace XlsxPackage {

// The name spaces of a hand-made package's parts.
inline const QByteArray Main = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
inline const QByteArray Rels = R"(xmlns="http://schemas.openxmlformats.org/package/2006/relationships")";
inline const QByteArray Type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

using Parts = QList<std::pair<QByteArray, QByteArray>>; // name, content

// Writes the parts, deflated, into a zip package at path.
inline bool Write(const QString& path, const Parts& parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool written = true;
    for (const auto& [name, bytes] : parts) {
        zip_fileinfo info{};
        written = written
                  && zipOpenNewFileInZip64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                           Z_DEFAULT_COMPRESSION, 0) == ZIP_OK
                  && zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK
                  && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && written;
}

// The package's entry to its workbook part, xl/book.xml.
inline QByteArray PackageRelationships()
{
    return "<Relationships " + Rels + "><Relationship Id=\"rId1\" Type=\"" + Type
           + "officeDocument\" Target=\"xl/book.xml\"/></Relationships>";
}

// The workbook part listing sheets of the names given, named by the
// relationships rId1, rId2...
inline QByteArray Book(const QList<QByteArray>& sheetNames)
{
    QByteArray sheets;
    sheets.reserve(60 * sheetNames.size() + sheetNames.value(0).size());
    for (int i = 1; i <= sheetNames.size(); ++i)
        sheets += "<sheet name=\"" + sheetNames.at(i - 1) + "\" sheetId=\"" + QByteArray::number(i) + "\" r:id=\"rId"
                  + QByteArray::number(i) + "\"/>";
    return "<workbook " + Main + R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
           + "<sheets>" + sheets + "</sheets></workbook>";
}

// The workbook part of `count` sheets named F1, F2...
inline QByteArray BookOfSheets(int count)
{
    QList<QByteArray> names;
    for (int i = 1; i <= count; ++i)
        names.append("F" + QByteArray::number(i));
    return Book(names);
}

// Relationships of the workbook part: rId1... to the worksheet parts given,
// then the shared strings (strings.xml) and the styles (styles.xml).
inline QByteArray RelationshipsTo(const QList<QByteArray>& sheetParts)
{
    QByteArray relationships;
    int id = 0;
    for (const QByteArray& part : sheetParts)
        relationships += "<Relationship Id=\"rId" + QByteArray::number(++id) + "\" Type=\"" + Type
                         + "worksheet\" Target=\"" + part + "\"/>";
    relationships += "<Relationship Id=\"rIdS\" Type=\"" + Type + "sharedStrings\" Target=\"strings.xml\"/>";
    relationships += "<Relationship Id=\"rIdT\" Type=\"" + Type + "styles\" Target=\"styles.xml\"/>";
    return "<Relationships " + Rels + ">" + relationships + "</Relationships>";
}

// A package of one sheet (xl/sheet.xml, its content inside <worksheet>),
// with the shared strings and styles given (inside <sst> and <styleSheet>)
// when they are not empty.
inline Parts OneSheet(const QByteArray& sheet, const QByteArray& strings = {}, const QByteArray& styles = {})
{
    Parts parts{{"_rels/.rels", PackageRelationships()},
                {"xl/book.xml", BookOfSheets(1)},
                {"xl/_rels/book.xml.rels", RelationshipsTo({"sheet.xml"})},
                {"xl/sheet.xml", "<worksheet " + Main + ">" + sheet + "</worksheet>"}};
    if (!strings.isEmpty())
        parts.append({"xl/strings.xml", "<sst " + Main + ">" + strings + "</sst>"});
    if (!styles.isEmpty())
        parts.append({"xl/styles.xml", "<styleSheet " + Main + ">" + styles + "</styleSheet>"});
    return parts;
}

} // namespace XlsxPackage
