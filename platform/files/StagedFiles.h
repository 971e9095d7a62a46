#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Files written into a folder the user chose that appear there together or
// not at all. Each is first written under a temporary name of its own in the
// folder of its final name, and publish() puts them all in place; those not
// published are removed, so that a run stopped half-way leaves the folder as
// it found it.
class StagedFiles {
public:
    StagedFiles() = default;
    // Removes every temporary not yet published.
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Writes bytes under a temporary name beside path. Raises AppError, in
    // French and naming path, when path is a symbolic link or no regular file
    // (FileTarget) or when the temporary cannot be written.
    void write(const QString& path, const QByteArray& bytes);
    // Renames each temporary to its final name, in the order written, a later
    // file of the same name replacing an earlier one. Raises AppError naming
    // the file that could not be put in place: those before it are in place,
    // the others removed.
    void publish();
    // Removes every temporary not yet published.
    void discard();

private:
    struct Pending {
        QString temporaryPath;
        QString finalPath;
    };
    QList<Pending> m_pending;
};
