#pragma once

#include "data/KVDataModuleU.h"

// A statement on the chosen year's connection of the running program. Units
// take it with `using YearStatements::run;`, which may be repeated where
// several units are compiled as one.
namespace YearStatements {

inline SqlResult run(const QString& sql, const QVariantList& values = {})
{
    return KVDataModule->Year().run(sql, values);
}

inline SqlResult run(const QString& sql, const QVariantMap& values)
{
    return KVDataModule->Year().run(sql, values);
}

} // namespace YearStatements
