#pragma once

#include <QIODevice>
#include <QString>

#include <optional>

class SpreadsheetZipArchive;

// One part of a zip package, inflated as it is read: never held whole, and
// its size counted while inflating, never taken from what the archive
// declares. Past its limits (a part's, the archive's, the bytes between two
// things the XML gives) it reads nothing more and keeps the refusal, which
// raiseRefusal() then raises: an exception is never thrown through the
// reader reading the device.
class SpreadsheetZipPart : public QIODevice {
public:
    // The archive's current entry is the part; it stays open until this ends
    // or the archive opens another.
    SpreadsheetZipPart(const SpreadsheetZipArchive& archive, QString name);
    ~SpreadsheetZipPart() override;

    const QString& name() const { return m_name; }
    // The workbook's path, as messages name it.
    const QString& path() const;
    bool isSequential() const override { return true; }
    // Raises AppError with what stopped the reading, if anything did.
    void raiseRefusal() const;
    // Marks where the XML gave its latest element or text.
    void tokenRead() { m_sinceToken = 0; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void refuse(const QString& message);

    const SpreadsheetZipArchive& m_archive;
    QString m_name;
    qint64 m_inflated = 0;
    qint64 m_sinceToken = 0;
    bool m_closed = false;
    std::optional<QString> m_refusal;
};
