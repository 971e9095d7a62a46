#pragma once

#include <QString>

// A file the program is about to write in a folder the user chose. Writing
// goes through a symbolic link to whatever it names, another file of the user
// or of the system, and a pipe or a device would take the writing and hold
// the program: only a new name or a regular file is replaced, and a file made
// read-only is kept as its owner wants it.
class FileTarget {
public:
    // Raises AppError, in French and naming the file, when path is a symbolic
    // link (even a dangling one), anything but a regular file, or a file
    // nobody may write (or this program may not).
    static void CheckWritable(const QString& path);
};
