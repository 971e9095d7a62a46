#include "platform/workbook/WorkbookXmlReader.h"
#include "platform/workbook/WorkbookLimits.h"
#include "platform/workbook/WorkbookMessage.h"
#include "platform/workbook/WorkbookReadingBudget.h"

WorkbookXmlReader::WorkbookXmlReader(std::unique_ptr<SpreadsheetZipPart> part, WorkbookReadingBudget& budget)
    : m_part(std::move(part)), m_budget(budget), m_xml(m_part.get())
{
}

bool WorkbookXmlReader::next()
{
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    // What stopped the inflating comes first: the XML reader only saw the
    // bytes end there.
    m_part->raiseRefusal();
    m_part->tokenRead();
    switch (token) {
    case QXmlStreamReader::Invalid:
    case QXmlStreamReader::DTD:
        damaged();
    case QXmlStreamReader::StartElement:
        if (++m_depth > MaximumWorkbookXmlDepth)
            m_budget.refuse(QStringLiteral("ses éléments s'imbriquent sur plus de %1 niveaux")
                                .arg(MaximumWorkbookXmlDepth),
                            m_part->name());
        m_budget.countElement(m_part->name());
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    case QXmlStreamReader::EndDocument:
        return false;
    default:
        break;
    }
    return true;
}

void WorkbookXmlReader::skipElement()
{
    for (const int depth = m_depth; m_depth >= depth && next();) {
    }
}

// A text longer than any cell may hold is kept one character past that, for
// whoever reads it to refuse, whatever more the part spends on it.
QString WorkbookXmlReader::elementText()
{
    QString text;
    for (const int depth = m_depth; next() && m_depth >= depth;) {
        if (m_depth == depth && m_xml.isCharacters() && text.size() <= MaximumWorkbookCellText)
            text += m_xml.text().first(qMin(m_xml.text().size(), MaximumWorkbookCellText + 1 - text.size()));
    }
    return text;
}

void WorkbookXmlReader::damaged() const
{
    const QString why = m_xml.tokenType() == QXmlStreamReader::DTD
                            ? QStringLiteral("déclaration de type de document")
                            : WorkbookMessage::Shown(m_xml.errorString());
    WorkbookMessage(m_part->path(), QStringLiteral("Le classeur %1 est endommagé : %2, ligne %3 (%4)."))
        .value(m_part->name())
        .number(m_xml.lineNumber())
        .words(why)
        .raise();
}
