#pragma once

#include "platform/workbook/WorkbookLimits.h"

#include <QByteArray>
#include <QString>

// Read access to the parts of a zip package (an .xlsx file is one).
class SpreadsheetZipArchive {
public:
    // Raises AppError when the file is not a readable zip archive. The file
    // is opened under openedName when one is given (see HeldUserFile);
    // messages name path. Every part read counts against unpackedLimit, a
    // part read again counting again.
    explicit SpreadsheetZipArchive(const QString& path, const QString& openedName = {},
                                   qint64 unpackedLimit = MaximumWorkbookUnpackedSize);
    ~SpreadsheetZipArchive();
    SpreadsheetZipArchive(const SpreadsheetZipArchive&) = delete;
    SpreadsheetZipArchive& operator=(const SpreadsheetZipArchive&) = delete;

    // Part names compare without regard to case, as the package format wants.
    bool contains(const QString& partName) const;
    // The part's bytes, inflated; raises AppError when it is missing or
    // damaged, or when it would take the bytes read from the archive past
    // its limit.
    QByteArray read(const QString& partName) const;

private:
    // Refuses the archive once more than its limit has been unpacked from it.
    void count(qint64 bytes) const;

    QString m_path;
    void* m_archive; // minizip's unzFile
    qint64 m_unpackedLimit;
    mutable qint64 m_unpacked = 0;
};
