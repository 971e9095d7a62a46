/*
 * Opens a zip package with minizip and reads its central directory once into a hash from the
 * lower-cased part name to the entry's number and directory position, so open() can jump straight
 * to a part. open() moves minizip to the part and hands back a SpreadsheetZipPart that inflates
 * it. The archive records that part as the one open, since minizip reads one entry at a time. The
 * part reports each inflated chunk back through inflated(), against a total shared by all parts.
 * read() drains a part into memory, then raises whatever stopped it.
 */
#include "platform/workbook/SpreadsheetZipArchive.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/SpreadsheetZipPart.h"
#include "platform/workbook/WorkbookMessage.h"

#include <QFile>

#include <unzip.h>

namespace {

// The longest part name the package format's parts are found by.
constexpr int LongestPartName = 255;

} // namespace

SpreadsheetZipArchive::SpreadsheetZipArchive(const QString& path, const QString& openedName, qint64 unpackedLimit)
    : m_path(path),
      m_archive(unzOpen64(QFile::encodeName(openedName.isEmpty() ? path : openedName).constData())),
      m_unpackedLimit(unpackedLimit)
{
    if (!m_archive)
        WorkbookMessage(path, QStringLiteral("Le fichier %1 n'est pas une archive zip lisible.")).raise();
    // If listing throws, the destructor never runs for an object whose constructor did not finish,
    // so the archive is closed here before the error goes on.
    try {
        listParts();
    } catch (...) {
        unzClose(m_archive);
        throw;
    }
}

SpreadsheetZipArchive::~SpreadsheetZipArchive()
{
    unzClose(m_archive);
}

// minizip finds a part by reading the list from its start each time: a
// package of 70,000 sheets took as many readings of a list of 70,000.
void SpreadsheetZipArchive::listParts()
{
    char name[LongestPartName + 1];
    for (int at = unzGoToFirstFile(m_archive); at == UNZ_OK; at = unzGoToNextFile(m_archive)) {
        // Checked before each entry is recorded, so a package listing more than
        // MaximumWorkbookParts entries is refused without walking the rest of its directory.
        if (m_parts.size() >= MaximumWorkbookParts)
            WorkbookMessage(m_path, QStringLiteral("Le classeur %1 est refusé : son archive compte plus de %2 parties, "
                                                   "bien plus que toute liste d'élèves."))
                .number(MaximumWorkbookParts)
                .raise();
        unz_file_info64 info{};
        unz64_file_pos place{};
        if (unzGetCurrentFileInfo64(m_archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzGetFilePos64(m_archive, &place) != UNZ_OK)
            break;
        // A longer name is no part of a workbook: nothing can name it.
        if (info.size_filename > LongestPartName)
            continue;
        const QString partName = QString::fromUtf8(name, qsizetype(info.size_filename)).toLower();
        // Names are lower-cased first, so of two entries that differ only by case, or that repeat
        // a name, the one met first in the directory is kept.
        if (!m_parts.contains(partName))
            m_parts.insert(partName, {place.num_of_file, place.pos_in_zip_directory});
    }
}

bool SpreadsheetZipArchive::contains(const QString& partName) const
{
    return m_parts.contains(partName.toLower());
}

std::optional<QString> SpreadsheetZipArchive::inflated(qint64 bytes) const
{
    // The total only grows: with the default 64 MiB limit, two reads of a 40 MiB part refuse the
    // second read, and the message shows 64 Mo.
    m_unpacked += bytes;
    if (m_unpacked <= m_unpackedLimit)
        return std::nullopt;
    return WorkbookMessage(m_path, QStringLiteral("Le classeur %1 est refusé : ses parties dépassent %2 Mo en tout une "
                                                  "fois décompressées, bien plus que toute liste d'élèves."))
        .number(m_unpackedLimit / (1024 * 1024))
        .text();
}

QString SpreadsheetZipArchive::damaged(const QString& partName) const
{
    return WorkbookMessage(m_path, QStringLiteral("Le classeur %1 est endommagé (partie %2).")).value(partName).text();
}

std::unique_ptr<SpreadsheetZipPart> SpreadsheetZipArchive::open(const QString& partName) const
{
    const auto place = m_parts.constFind(partName.toLower());
    if (place == m_parts.cend())
        WorkbookMessage(m_path, QStringLiteral("Le classeur %1 ne contient pas la partie %2.")).value(partName).raise();
    const unz64_file_pos position{place->offset, place->entry};
    // Cleared before minizip moves, so the part opened earlier no longer counts as open: its reads
    // then refuse, and its destructor leaves the new entry alone.
    m_openPart = nullptr;
    if (unzGoToFilePos64(m_archive, &position) != UNZ_OK || unzOpenCurrentFile(m_archive) != UNZ_OK)
        throw AppError(damaged(partName));
    auto part = std::make_unique<SpreadsheetZipPart>(*this, partName);
    m_openPart = part.get();
    return part;
}

QByteArray SpreadsheetZipArchive::read(const QString& partName) const
{
    const std::unique_ptr<SpreadsheetZipPart> part = open(partName);
    QByteArray bytes;
    char buffer[65536];
    // A refused part returns -1 from read instead of throwing, so the loop simply stops and the
    // refusal is raised after it.
    for (qint64 got; (got = part->read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    part->raiseRefusal();
    return bytes;
}
