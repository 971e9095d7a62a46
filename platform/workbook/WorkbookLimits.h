#pragma once

#include <QtGlobal>

// The most a workbook part (a sheet, its shared texts) may hold unpacked, and
// the most an .xls file may weigh: the list of a whole school takes a few
// megabytes, and a sheet of hundreds would hold the program for a minute and
// gigabytes of memory before it could be refused.
constexpr qint64 MaximumWorkbookPartSize = 32 * 1024 * 1024;

// The most all the parts read from one workbook may hold unpacked together:
// a file whose parts each stay under their own limit, or that names one part
// many times, still cannot make the reader inflate more than this.
constexpr qint64 MaximumWorkbookUnpackedSize = 64 * 1024 * 1024;

// The most characters one cell may hold: the spreadsheet formats' own limit,
// so no program that writes them makes a longer one.
constexpr qsizetype MaximumWorkbookCellText = 32767;

// The most characters all the cells read from one workbook may hold together,
// a shared text counting once for every cell that names it: a small file
// naming one long text from thousands of cells would otherwise hand out
// gigabytes of text to whatever reads its cells.
constexpr qint64 MaximumWorkbookTextRead = MaximumWorkbookUnpackedSize;

// The most cells holding a value one workbook may give: a whole school's
// list takes some tens of thousands, and each cell kept costs memory of its
// own, whatever few bytes the file spends on it (a row of numbers packed in
// one record stores six bytes a cell).
constexpr qint64 MaximumWorkbookCells = 500000;

// The most worksheets a workbook read whole may have: each costs a little
// memory, though the file may spend some twenty bytes on it.
constexpr qsizetype MaximumWorkbookSheets = 65536;
