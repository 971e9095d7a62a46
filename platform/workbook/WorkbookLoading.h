#pragma once

// How much of a workbook a loader reads: the list of its worksheets alone
// (their names, no cell), or every cell of every worksheet.
enum class WorkbookLoading { SheetNames, Cells };
