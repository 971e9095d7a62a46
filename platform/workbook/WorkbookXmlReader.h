#pragma once

#include "platform/workbook/SpreadsheetZipPart.h"

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <memory>

class WorkbookReadingBudget;

// Reads one XML part of an .xlsx package as it is inflated, within what the
// workbook may cost: every element counted against the budget, nesting no
// deeper than MaximumWorkbookXmlDepth, never more than MaximumWorkbookXmlToken
// bytes inflated for one thing the XML gives. A document type declaration,
// which no spreadsheet program writes, is refused with the damaged parts.
// Every refusal raises AppError naming the file and the part.
class WorkbookXmlReader {
public:
    WorkbookXmlReader(std::unique_ptr<SpreadsheetZipPart> part, WorkbookReadingBudget& budget);

    // Moves to the next token; false once the part has ended whole.
    bool next();
    bool isStart() const { return m_xml.isStartElement(); }
    bool isEnd() const { return m_xml.isEndElement(); }
    QStringView name() const { return m_xml.name(); }
    QXmlStreamAttributes attributes() const { return m_xml.attributes(); }
    // How deep the current element is, 1 for the part's root.
    int depth() const { return m_depth; }
    const QString& partName() const { return m_part->name(); }

    // Reads on to the end of the element just started.
    void skipElement();
    // The characters of the element just started, up to its end; those of
    // elements inside it are passed over.
    QString elementText();

private:
    [[noreturn]] void damaged() const;

    std::unique_ptr<SpreadsheetZipPart> m_part;
    WorkbookReadingBudget& m_budget;
    QXmlStreamReader m_xml;
    int m_depth = 0;
};
