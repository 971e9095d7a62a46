#pragma once

#include <QString>

struct JpegConversionCount {
    int found = 0;
    int converted = 0;
};

// Saves every JPEG picture (name matching *.jpg in any letter case) of the
// source folder as a bitmap of the destination folder, under the same name
// with ".bmp" for the extension; existing files are overwritten and folders
// are passed over. A picture that cannot be read or written stops the run with
// an AppError naming the file: those converted before it stay written.
JpegConversionCount ConvertJpegFolder(const QString& sourceFolder, const QString& destinationFolder);

// Whether the source folder holds any entry named *.jpg (folders included).
bool HasJpegEntries(const QString& sourceFolder);
