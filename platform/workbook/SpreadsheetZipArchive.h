#pragma once

#include "platform/workbook/WorkbookLimits.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class SpreadsheetZipPart;

// Read access to the parts of a zip package (an .xlsx file is one). The
// archive's list of parts is read once, so that finding a part costs the
// same among tens of thousands.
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
    // The part, inflated as it is read; raises AppError when it is missing
    // or cannot be opened. One part is read at a time.
    std::unique_ptr<SpreadsheetZipPart> open(const QString& partName) const;
    // The part's bytes, read whole: raises AppError when it is missing or
    // damaged, or when it takes the bytes read past a limit.
    QByteArray read(const QString& partName) const;

private:
    friend class SpreadsheetZipPart;

    struct Place {
        quint64 entry = 0;
        quint64 offset = 0;
    };

    void listParts();
    // Counts bytes inflated from the archive; the refusal once past its limit.
    std::optional<QString> inflated(qint64 bytes) const;
    QString damaged(const QString& partName) const;

    QString m_path;
    void* m_archive; // minizip's unzFile
    qint64 m_unpackedLimit;
    mutable qint64 m_unpacked = 0;
    // The part minizip has open, the one its reading reads: opening another
    // closes it.
    mutable const SpreadsheetZipPart* m_openPart = nullptr;
    QHash<QString, Place> m_parts; // by name in lower case
};
