#include "data/NameRules.h"
#include "data/KVDataModuleU.h"

namespace {

// One text as the rule compares it. Converted first: the collation names a
// character set the connection's own may not be. A text missing is an empty
// one, as the forms show it.
const QString comparedText =
    QStringLiteral("CONVERT(REPLACE(COALESCE(?, ''), ' ', '') USING utf8mb4) COLLATE utf8mb4_general_ci");

} // namespace

bool NameMissing(const QString& typed)
{
    for (QChar c : typed)
        if (c.unicode() > 32 && !c.isSpace())
            return false;
    return true;
}

bool SameName(const QString& first, const QString& second)
{
    return AnySameName({first}, second);
}

bool AnySameName(const QStringList& stored, const QString& typed)
{
    if (stored.isEmpty())
        return false;
    QStringList candidates;
    QVariantList values{typed};
    for (const QString& text : stored) {
        candidates << comparedText;
        values << text;
    }
    const SqlResult answer = KVDataModule->Year().run(
        QStringLiteral("SELECT %1 IN (%2) AS same").arg(comparedText, candidates.join(QStringLiteral(", "))), values);
    return answer.value("same").toInt() == 1;
}
