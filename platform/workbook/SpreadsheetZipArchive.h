#pragma once

#include <QByteArray>
#include <QString>

// Read access to the parts of a zip package (an .xlsx file is one).
class SpreadsheetZipArchive {
public:
    // Raises AppError when the file is not a readable zip archive. The file
    // is opened under openedName when one is given (see HeldUserFile);
    // messages name path.
    explicit SpreadsheetZipArchive(const QString& path, const QString& openedName = {});
    ~SpreadsheetZipArchive();
    SpreadsheetZipArchive(const SpreadsheetZipArchive&) = delete;
    SpreadsheetZipArchive& operator=(const SpreadsheetZipArchive&) = delete;

    // Part names compare without regard to case, as the package format wants.
    bool contains(const QString& partName) const;
    // The part's bytes, inflated; raises AppError when it is missing or damaged.
    QByteArray read(const QString& partName) const;

private:
    QString m_path;
    void* m_archive; // minizip's unzFile
};
