#pragma once

#include <QString>

// Refuses the workbook at path, saying what in it is damaged in words of our
// own (a value taken from the file goes in already cut, WorkbookMessage::Shown).
[[noreturn]] void WorkbookDamaged(const QString& path, const QString& what);
