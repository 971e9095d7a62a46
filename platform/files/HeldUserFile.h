#pragma once

#include <QByteArray>
#include <QString>

// A regular file of the user's held open while a library that opens files by
// name reads it: the library is given the name of the open file itself, so
// the file it reads is the one checked, whatever the name in the user's folder
// is pointed at meanwhile (a pipe, a device).
class HeldUserFile {
public:
    // Raises AppError as UserFile::Read does.
    explicit HeldUserFile(const QString& path);
    ~HeldUserFile();
    HeldUserFile(const HeldUserFile&) = delete;
    HeldUserFile& operator=(const HeldUserFile&) = delete;

    // The name under which the open file itself opens again.
    QString openedName() const;
    qint64 size() const;
    // Its first bytes, at most count of them.
    QByteArray start(qint64 count) const;

private:
    int m_fd;
};
