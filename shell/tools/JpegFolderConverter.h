#pragma once

#include <QString>

#include <functional>

struct JpegConversionCount {
    int found = 0;
    int converted = 0;
    // Stopped by the user: no bitmap was written.
    bool cancelled = false;
};

// Saves every JPEG picture (name matching *.jpg in any letter case) of the
// source folder as a bitmap of the destination folder, under the same name
// with ".bmp" for the extension; existing files are replaced (a read-only
// one or a link stops the run, as with every file written through
// StagedFiles) and folders are passed over. The bitmaps take their names only when the run ends, so a
// run cancelled by step (which sees pictures converted and found after each
// picture, and returns false to stop) leaves the destination as it was. A
// picture that cannot be read or written stops the run with an AppError naming
// the file: those converted before it stay written.
JpegConversionCount ConvertJpegFolder(const QString& sourceFolder, const QString& destinationFolder,
                                      const std::function<bool(int done, int total)>& step = {});

// Whether the source folder holds any entry named *.jpg (folders included).
bool HasJpegEntries(const QString& sourceFolder);
