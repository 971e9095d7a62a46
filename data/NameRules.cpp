#include "data/NameRules.h"
#include "data/EntitySupport.h"

QString NameKey(const QString& text)
{
    QString withoutBlanks = text;
    withoutBlanks.remove(QLatin1Char(' '));
    return Entity::UpperAscii(withoutBlanks);
}

bool SameName(const QString& first, const QString& second)
{
    return NameKey(first) == NameKey(second);
}
