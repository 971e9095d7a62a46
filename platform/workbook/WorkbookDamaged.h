#pragma once

#include <QString>

// Refuses the workbook at path, saying what in it is damaged.
[[noreturn]] void WorkbookDamaged(const QString& path, const QString& what);
