#pragma once

#include <QList>
#include <QString>

class WorkbookReader;
struct StudentImportRow;

// The two column layouts of a class list received as a workbook (no header
// row, one student a row from row 1): with the matricule in column A, or
// without it, every other field then one column to the left.
class StudentImportLayout {
public:
    static StudentImportLayout WithMatricule();
    static StudentImportLayout WithoutMatricule();

    bool avecMatricule() const { return m_avecMatricule; }
    // Nationality stored for an empty cell.
    QString nationaliteParDefaut() const;

    // The rows of the list on the workbook's first sheet: from row 1 while
    // the trimmed text of column A is not empty; nothing below is read.
    QList<StudentImportRow> readRows(const WorkbookReader& workbook) const;
    // The first row from `row` down holding a text in a column the layout
    // reads; 0 when there is none. Rows past the end of the list that hold
    // something are rows the user meant to import.
    int firstFilledRowFrom(const WorkbookReader& workbook, int row) const;

private:
    explicit StudentImportLayout(bool avecMatricule) : m_avecMatricule(avecMatricule) {}
    // Column of the matricule, or of what would be left of the name.
    int firstColumn() const { return m_avecMatricule ? 1 : 0; }
    // The last column read: the nationality.
    int lastColumn() const { return firstColumn() + 12; }

    bool m_avecMatricule;
};
