#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class SqlResult;

// The detailed payment balance: one line per student with what his ticked
// fees come to, his reduction, what he paid on valid receipts and what he
// still owes, and the totals. Its rows carry mat, nom, pnom, code_classe,
// TOTAL, TOTAL_A_VERSE and TOTAL_VERSE. With hide_financial_data the paid
// column and every total are left out (the list then only says who owes).
class Timp_bilvers_niv {
public:
    Timp_bilvers_niv(const QString& annee, const ReportDataSource& rows);
    Timp_bilvers_niv(const Timp_bilvers_niv&) = delete;
    Timp_bilvers_niv& operator=(const Timp_bilvers_niv&) = delete;

    bool hide_financial_data = false;

    // The balance as a table of the report's own columns, in its order (the
    // paid column left out when money is hidden): its workbook says what its
    // paper says.
    struct Table {
        QStringList titles;
        QList<QVariantList> rows;
    };
    static Table AsTable(const SqlResult& rows, bool hideFinancialData);

    Report QuickRep1;
    ReportItem* QRLabel1;  // the title, on one or more lines

private:
    void buildColumns();
    void buildDetail(const ReportDataSource& rows);
    void buildSummary();
    // Before each preparation: the paid column and the totals, or not.
    void showFinancialData();

    ReportItem* m_verseTitle = nullptr;
    ReportItem* m_resteTitle = nullptr;
    ReportItem* m_verse = nullptr;
    ReportItem* m_reste = nullptr;
    QList<ReportItem*> m_totals;
};
