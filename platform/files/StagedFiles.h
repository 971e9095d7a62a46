#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// The one way the program writes a file into a folder the user chose. Each
// file is first written under a new temporary name of its own in the folder
// of its final name (created there, never opened through a link or into a
// file already there), then renamed onto its final name: the rename replaces
// the name itself, so that a link found at the name, or put there while the
// file is written, is replaced and never written through, and a file that
// shares its content with another name (a hard link) keeps it. Files written
// together appear together: those not published are removed, so that a run
// stopped half-way leaves the folder as it found it.
class StagedFiles {
public:
    StagedFiles() = default;
    // Removes every temporary not yet published.
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Writes bytes under a temporary name beside path. Raises AppError, in
    // French and naming path, when path is a symbolic link, no regular file
    // or read-only (FileTarget), when this set already holds a file of that
    // name (letter case aside, as some folders compare names), or when the
    // temporary cannot be written.
    void write(const QString& path, const QByteArray& bytes);
    // As write, for a library that writes a file by its name: writeFile is
    // given a name that opens the temporary itself, whatever the folder's
    // names are made to point at meanwhile. What it raises is raised.
    void writeBy(const QString& path, const std::function<void(const QString& name)>& writeFile);
    // Renames each temporary to its final name, in the order written. Raises
    // AppError naming the file that could not be put in place: those before
    // it are in place, the others removed.
    void publish();
    // Removes every temporary not yet published.
    void discard();

    // One file written and put in place at once.
    static void Save(const QString& path, const QByteArray& bytes);
    static void SaveBy(const QString& path, const std::function<void(const QString& name)>& writeFile);

    // Called with each final name just before its temporary is renamed onto
    // it: tests stand there for another program changing the folder while a
    // file is written. An empty function removes it.
    static void SetBeforePublishing(std::function<void(const QString& path)> hook);

private:
    struct Pending {
        QString temporaryPath;
        QString finalPath;
    };

    void stage(const QString& path, const std::function<void(int descriptor)>& fill);
    void checkNotWritten(const QString& path) const;

    QList<Pending> m_pending;
    // The names already put in place, as compared.
    QSet<QString> m_published;
};
