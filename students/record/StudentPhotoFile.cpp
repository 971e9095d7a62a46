/*
 * Maps the bitmap loader's problem to a photo verdict. Format and size refusals return their
 * verdict, an unreadable file raises the loader's refusal as an AppError, and only an accepted
 * file fills bytes and image.
 */
#include "students/record/StudentPhotoFile.h"

#include "platform/sql/AppError.h"
#include "platform/ui/BitmapFile.h"

StudentPhotoFile::Verdict StudentPhotoFile::Load(const QString& path, QByteArray& bytes, QImage& image)
{
    const BitmapFileContent content = LoadBitmapFile(path, MaxBytes);
    switch (content.problem) {
    case BitmapFileProblem::WrongFormat:
        return Verdict::WrongFormat;
    case BitmapFileProblem::TooLarge:
        return Verdict::TooLarge;
    case BitmapFileProblem::Unreadable:
        throw AppError(content.refusal);
    case BitmapFileProblem::None:
        break;
    }
    bytes = content.bytes;
    image = content.image;
    return Verdict::Accepted;
}
