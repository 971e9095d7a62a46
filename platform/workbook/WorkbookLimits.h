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

// What an .xlsx package's XML may make the reader do, counted as it is read
// so that a file is refused early, with one message, once it costs more than
// what it keeps justifies. A spreadsheet program nests a sheet's elements
// some ten deep; a million nested elements held the reader for seconds and
// hundreds of megabytes.
constexpr int MaximumWorkbookXmlDepth = 64;

// The most bytes the reader inflates before the XML gives it its next
// element or text: a cell holds at most 32,767 characters, a few hundred
// kilobytes written out; a part of blanks or of one endless text would
// otherwise be held whole.
constexpr qint64 MaximumWorkbookXmlToken = 1024 * 1024;

// The elements a workbook's parts may hold: an allowance for the package's
// own parts (styles, relationships, shared texts), then as many for each cell
// kept. A list of 500,000 cells written by a spreadsheet program stays far
// within; parts of millions of empty elements cost what they keep.
constexpr qint64 WorkbookXmlElementAllowance = 2'000'000;
constexpr qint64 WorkbookXmlElementsPerCell = 16;

// The most zip entries a package may list: each sheet takes a part or two.
constexpr qint64 MaximumWorkbookParts = 4 * MaximumWorkbookSheets;

// A workbook names no more shared texts than it may give cells, none longer
// than a cell may hold, and no more characters in them all than these (a
// class list's shared texts take a few hundred thousand).
constexpr qsizetype MaximumWorkbookSharedTexts = MaximumWorkbookCells;
constexpr qint64 MaximumWorkbookSharedCharacters = 8 * 1024 * 1024;

// Cell formats (styles) and number formats of an .xlsx package: the
// spreadsheet programs keep at most 64,000 of the first, a few hundred of the
// second, each code at most 255 characters long.
constexpr qsizetype MaximumWorkbookCellFormats = 65536;
constexpr qsizetype MaximumWorkbookNumberFormats = 4096;
constexpr qsizetype MaximumWorkbookNumberFormatCode = 255;
