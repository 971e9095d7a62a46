#pragma once

#include "platform/report/Report.h"

#include <QString>

// The student list in one column per A4 portrait page, with more detail than
// the two-column lists: repeater flag, birth, a parent and a contact, and the
// class (hidden when a single class is listed); its summary counts the
// students, boys, girls and repeaters.
//
// The caller binds it to the rows of the student list, sets the title and the
// signature lines, typeliste, then previews or prints it.
class TFormEtatListeElevePortraitSingleColumn {
public:
    TFormEtatListeElevePortraitSingleColumn();
    TFormEtatListeElevePortraitSingleColumn(const TFormEtatListeElevePortraitSingleColumn&) = delete;
    TFormEtatListeElevePortraitSingleColumn& operator=(const TFormEtatListeElevePortraitSingleColumn&) = delete;

    Report QuickRep1;
    QString Annee;     // the school year whose header prints
    int typeliste = 3; // 0 one class, 1 a level, 2 a section, 3 everything

    ReportItem* QRLabel1;            // the list's title
    ReportItem* QRLabelLocalisation; // place and date
    ReportItem* QRLabelResponsable;  // title of the head of establishment

    void SetDataSet(const ReportDataSource& students);

private:
    void buildDetail();
    void buildSummary();
    // Places the column titles and the cells side by side, the class's
    // column given to the names when it is left out.
    void placeColumns(bool withClass);

    ReportDataSource m_students;
    QList<ReportItem*> m_titles;
    QList<ReportItem*> m_cells;
    ReportItem* m_classTitle = nullptr;
    ReportItem* m_classCell = nullptr;
};
