#pragma once

#include "platform/report/Report.h"

#include <QString>

// The class list in two columns per A4 page: the establishment's bilingual
// header on the first page, the numbered students (matricule, name, sex) in
// ruled cells, the last page's rows shared out between its two columns, and
// under them a summary of the head count by sex with the place, date and
// title of the head of establishment for signature.
//
// The caller binds it to the students' rows (fields mat, nom, pnom, sexe, in
// the order wanted on paper; classe too for the lists with a class column),
// sets the title and signature lines, and previews, prints or saves it; the
// layout reads nothing itself but the header.
class Timp_listinsc_classe {
public:
    Timp_listinsc_classe();
    virtual ~Timp_listinsc_classe() = default;
    Timp_listinsc_classe(const Timp_listinsc_classe&) = delete;
    Timp_listinsc_classe& operator=(const Timp_listinsc_classe&) = delete;

    Report QuickRep1;

    // The school year whose header prints (the one chosen at login).
    QString Annee;

    // Design items the caller fills or rebinds.
    ReportItem* QRLabel1;            // the list's title
    ReportItem* QRDBText1;           // matricule
    ReportItem* QRExpr1;             // name: nom + ' ' + pnom
    ReportItem* QRDBText6;           // sex
    ReportItem* QRSysData1;          // row number
    ReportItem* QRExprEffectif;      // head count by sex
    ReportItem* QRLabelLocalisation; // place and date
    ReportItem* QRLabelResponsable;  // title of the head of establishment
    ReportItem* LogoQRImage;

    // The students' rows for the report and its two data fields.
    void SetDataSet(const ReportDataSource& students);

protected:
    // withClass: a class column after the sex (the level and section lists).
    explicit Timp_listinsc_classe(bool withClass);

private:
    void buildTitle();
    void buildColumns();
    void buildSummary();
    void DetailBand1BeforePrint(ReportContext& context);

    bool m_withClass = false;
    ReportDataSource m_students;
    ReportBand* m_detail = nullptr;
    bool m_studentsEnded = false; // every row printed: the summary's page gets no column header
    int m_sharedPage = 0;         // page whose rows were last shared out between the columns
    int m_lastOfFirstColumn = 0;  // detail number that ends the first column there (0: none)
};
