#include "students/record/StudentPhotoFile.h"

#include "platform/sql/AppError.h"

#include <QFile>
#include <QFileInfo>

StudentPhotoFile::Verdict StudentPhotoFile::Load(const QString& path, QByteArray& bytes, QImage& image)
{
    if (QStringLiteral(".") + QFileInfo(path).suffix().toUpper() != QLatin1String(".BMP"))
        return Verdict::WrongFormat;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(file.errorString());
    if (file.size() > MaxBytes)
        return Verdict::TooLarge;
    const QByteArray content = file.readAll();
    QImage picture;
    if (!picture.loadFromData(content, "BMP"))
        return Verdict::WrongFormat;
    bytes = content;
    image = picture;
    return Verdict::Accepted;
}
