#include "platform/workbook/SpreadsheetZipArchive.h"
#include "platform/sql/AppError.h"
#include "platform/workbook/WorkbookMessage.h"

#include <QFile>

#include <unzip.h>

namespace {

// minizip's choice for comparing names without regard to case.
constexpr int IgnoreCase = 2;

constexpr ZPOS64_T MaximumPartSize = ZPOS64_T(MaximumWorkbookPartSize);

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

} // namespace

SpreadsheetZipArchive::SpreadsheetZipArchive(const QString& path, const QString& openedName, qint64 unpackedLimit)
    : m_path(path),
      m_archive(unzOpen64(QFile::encodeName(openedName.isEmpty() ? path : openedName).constData())),
      m_unpackedLimit(unpackedLimit)
{
    if (!m_archive)
        WorkbookMessage(path, QStringLiteral("Le fichier %1 n'est pas une archive zip lisible.")).raise();
}

SpreadsheetZipArchive::~SpreadsheetZipArchive()
{
    unzClose(m_archive);
}

bool SpreadsheetZipArchive::contains(const QString& partName) const
{
    return unzLocateFile(m_archive, partName.toUtf8().constData(), IgnoreCase) == UNZ_OK;
}

void SpreadsheetZipArchive::count(qint64 bytes) const
{
    m_unpacked += bytes;
    if (m_unpacked > m_unpackedLimit)
        WorkbookMessage(m_path, QStringLiteral("Le classeur %1 est refusé : ses parties dépassent %2 Mo en tout une fois "
                                               "décompressées, bien plus que toute liste d'élèves."))
            .words(megabytes(m_unpackedLimit))
            .raise();
}

QByteArray SpreadsheetZipArchive::read(const QString& partName) const
{
    const QString damaged =
        WorkbookMessage(m_path, QStringLiteral("Le classeur %1 est endommagé (partie %2).")).value(partName).text();
    if (!contains(partName))
        WorkbookMessage(m_path, QStringLiteral("Le classeur %1 ne contient pas la partie %2.")).value(partName).raise();
    const QString tooLarge = WorkbookMessage(m_path, QStringLiteral("Le classeur %1 est refusé : sa partie %2 dépasse "
                                                                    "32 Mo une fois décompressée, bien plus que toute "
                                                                    "liste d'élèves."))
                                 .value(partName)
                                 .text();
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw AppError(damaged);
    if (info.uncompressed_size > MaximumPartSize)
        throw AppError(tooLarge);
    // What the part announces is refused before it is inflated; what it
    // holds beyond that is counted as it comes.
    count(qint64(info.uncompressed_size));
    if (unzOpenCurrentFile(m_archive) != UNZ_OK)
        throw AppError(damaged);
    QByteArray bytes;
    bytes.reserve(qsizetype(info.uncompressed_size));
    char buffer[65536];
    int got = 0;
    qint64 counted = qint64(info.uncompressed_size);
    while ((got = unzReadCurrentFile(m_archive, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, got);
        if (ZPOS64_T(bytes.size()) > MaximumPartSize)
            break;
        if (bytes.size() > counted) {
            count(bytes.size() - counted);
            counted = bytes.size();
        }
    }
    // unzCloseCurrentFile checks the part's CRC once all of it has been read.
    const int closed = unzCloseCurrentFile(m_archive);
    // A part announcing less than it holds is stopped at the limit all the same.
    if (ZPOS64_T(bytes.size()) > MaximumPartSize)
        throw AppError(tooLarge);
    if (got < 0 || closed != UNZ_OK)
        throw AppError(damaged);
    return bytes;
}
