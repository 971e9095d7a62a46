/*
 * Inflates one zip entry through QIODevice, reading from the archive's minizip handle while this
 * part is the archive's open one. Each chunk read is counted three ways: against the part's own
 * limit, against the bytes since the XML reader last called tokenRead(), and against the archive's
 * shared total. The first limit crossed is kept as the refusal. Reads then return -1, so the
 * reader stops without an exception passing through it.
 */
#include "platform/workbook/SpreadsheetZipPart.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/SpreadsheetZipArchive.h"
#include "platform/workbook/WorkbookLimits.h"
#include "platform/workbook/WorkbookMessage.h"

#include <unzip.h>

#include <climits>

SpreadsheetZipPart::SpreadsheetZipPart(const SpreadsheetZipArchive& archive, QString name)
    : m_archive(archive), m_name(std::move(name))
{
    // The XML reader keeps a buffer of its own.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

SpreadsheetZipPart::~SpreadsheetZipPart()
{
    // A part that a later open() has superseded must not close the entry minizip now has current.
    if (m_archive.m_openPart != this)
        return;
    if (!m_closed)
        unzCloseCurrentFile(m_archive.m_archive);
    m_archive.m_openPart = nullptr;
}

const QString& SpreadsheetZipPart::path() const
{
    return m_archive.m_path;
}

void SpreadsheetZipPart::refuse(const QString& message)
{
    if (!m_refusal)
        m_refusal = message;
}

void SpreadsheetZipPart::raiseRefusal() const
{
    if (m_refusal)
        throw AppError(*m_refusal);
}

qint64 SpreadsheetZipPart::readData(char* data, qint64 maxSize)
{
    // Another part opened since reads nothing of this one.
    if (m_archive.m_openPart != this)
        refuse(m_archive.damaged(m_name));
    if (m_refusal || m_closed)
        return m_refusal ? -1 : 0;
    // Asked for nothing (as QIODevice asks once its buffer is empty), nothing
    // is read: the part has not ended.
    if (maxSize <= 0)
        return 0;
    // The length is capped at INT_MAX because minizip takes it as unsigned and returns the count
    // read as an int.
    const int got = unzReadCurrentFile(m_archive.m_archive, data, unsigned(qMin<qint64>(maxSize, INT_MAX)));
    if (got == 0) {
        // The CRC is checked once the whole part has been read.
        m_closed = true;
        if (unzCloseCurrentFile(m_archive.m_archive) != UNZ_OK)
            refuse(m_archive.damaged(m_name));
        return m_refusal ? -1 : 0;
    }
    if (got < 0) {
        refuse(m_archive.damaged(m_name));
        return -1;
    }
    m_inflated += got;
    m_sinceToken += got;
    // The part's own limit is tested first, then the token gap, then the archive total; only the
    // first of these to trip is reported, and refuse() keeps the earliest refusal.
    if (m_inflated > MaximumWorkbookPartSize)
        refuse(WorkbookMessage(m_archive.m_path, QStringLiteral("Le classeur %1 est refusé : sa partie %2 dépasse 32 Mo "
                                                                "une fois décompressée, bien plus que toute liste "
                                                                "d'élèves."))
                   .value(m_name)
                   .text());
    else if (m_sinceToken > MaximumWorkbookXmlToken)
        refuse(WorkbookMessage(m_archive.m_path, QStringLiteral("Le classeur %1 est refusé : sa partie %2 tient plus de "
                                                                "%3 Mo sans un élément, bien plus qu'aucune cellule."))
                   .value(m_name)
                   .number(MaximumWorkbookXmlToken / (1024 * 1024))
                   .text());
    else if (const std::optional<QString> over = m_archive.inflated(got))
        refuse(*over);
    return m_refusal ? -1 : got;
}
