#include "data/NameRules.h"
#include "data/KVDataModuleU.h"

bool SameName(const QString& first, const QString& second)
{
    // Converted first: the collation names a character set the connection's
    // own may not be. A text missing is an empty one, as the forms show it.
    const SqlResult answer = KVDataModule->Year().run(
        QStringLiteral("SELECT CONVERT(REPLACE(COALESCE(?, ''), ' ', '') USING utf8mb4) COLLATE utf8mb4_general_ci"
                       " = CONVERT(REPLACE(COALESCE(?, ''), ' ', '') USING utf8mb4) AS same"),
        {first, second});
    return answer.value("same").toInt() == 1;
}
