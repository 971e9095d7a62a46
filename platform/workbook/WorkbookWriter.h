#pragma once

#include "platform/workbook/WorkbookSheet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class StagedFiles;

// A workbook built in memory and saved as an .xlsx file.
//   WorkbookWriter workbook;
//   WorkbookSheet& sheet = workbook.addSheet("6e A");
//   sheet.setValue(1, 1, "Titre");
//   workbook.save(path);
class WorkbookWriter {
public:
    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // A new worksheet after the others. Its name is cleaned (SpreadsheetSheetName):
    // forbidden characters removed, cut to 31 characters, made unique.
    WorkbookSheet& addSheet(const QString& name);
    int sheetCount() const { return int(m_sheets.size()); }
    WorkbookSheet& sheet(int index);
    QStringList sheetNames() const;

    // Writes the .xlsx file (created or replaced, through StagedFiles).
    // Raises AppError with a French message when it cannot; nothing is
    // written for a workbook it refuses.
    void save(const QString& path) const;
    // Writes it as one of files, put in place when they are published.
    void stage(StagedFiles& files, const QString& path) const;

private:
    // Writes the package under name; messages start with failure.
    void writeFile(const QString& name, const QString& failure) const;

    std::vector<std::unique_ptr<WorkbookSheet>> m_sheets;
};
