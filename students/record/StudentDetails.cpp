/*
 * Turns form values into what the student rows store: the repeater flag as "1" or "0", the photo
 * as its bytes or a typed NULL, and texts trimmed.
 */
#include "students/record/StudentDetails.h"

#include "data/EntitySupport.h"

QString StudentDetails::RedoublantValue() const
{
    return Redoublant ? QStringLiteral("1") : QStringLiteral("0");
}

QVariant StudentDetails::PhotoValue() const
{
    return Photo ? QVariant(*Photo) : QVariant(QMetaType(QMetaType::QByteArray));
}

QString StudentDetails::Stored(const QString& text)
{
    return Entity::TextValue(text.trimmed());
}
