#pragma once

#include <QString>

// A rectangle of cells, rows and columns counted from 1 ("A1:C200").
// The default range holds no cell.
struct WorkbookRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    static WorkbookRange Cell(int row, int column) { return {row, column, row, column}; }
    // "A1:C200" or "B4"; raises AppError for any other text.
    static WorkbookRange Parse(const QString& text);

    bool isEmpty() const { return firstRow < 1 || firstColumn < 1 || lastRow < firstRow || lastColumn < firstColumn; }
    bool contains(int row, int column) const;
    bool intersects(const WorkbookRange& other) const;
    qint64 cellCount() const;
    // The smallest range holding this one and the cell.
    WorkbookRange extendedTo(int row, int column) const;
    // "A1:C200", "B4" for one cell, empty for an empty range.
    QString text() const;

    bool operator==(const WorkbookRange&) const = default;
};
