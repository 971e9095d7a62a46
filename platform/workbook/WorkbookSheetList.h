#pragma once

#include <QString>
#include <QStringList>

// The worksheets of a workbook as a message names them: how many there are
// and the names of the first few, never a list of thousands.
struct WorkbookSheetList {
    qsizetype count = 0;
    QStringList firstNames; // in workbook order, each cut as a message shows it

    // Keeps the name while fewer than `named` are kept, and counts the sheet.
    void add(const QString& name, qsizetype named);
    // Raises AppError naming path when the workbook has more worksheets than
    // one read whole may have.
    void checkReadWhole(const QString& path) const;
};
