/*
 * Builds the detailed payment balance report and a table form of it from one column grid. The
 * constructor adds the title, the column titles, one framed detail line per row, the totals band
 * and the footer. It keeps pointers to the paid column, the remainder column and every total item.
 * The before-print hook runs showFinancialData at each preparation, so hide_financial_data can be
 * set after construction. AsTable gives the same columns for a workbook and drops the paid one
 * according to its argument.
 */
#include "fees/payments/reports/imp_bilvers_nivU.h"

#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/payments/reports/ReportColumnGrid.h"
#include "forms/ApplicationTitle.h"
#include "platform/report/ReportContext.h"
#include "platform/sql/SqlResult.h"

namespace {

constexpr double rowHeight = 5.5;
const QString amountMask = QStringLiteral("#,0.00");

// The enum values index both the grid entries and the title band's items, so they must stay in the
// grid's order. The eight widths add up to 190.
enum Column { Numero, Matricule, Noms, Classe, AVerser, Reduction, Verse, Reste };
const ReportColumnGrid grid({{QStringLiteral("N°"), 10},
                             {QStringLiteral("Matricule"), 22},
                             {QStringLiteral("Noms et Prénoms"), 58},
                             {QStringLiteral("Classe"), 20},
                             {QStringLiteral("A verser"), 20},
                             {QStringLiteral("Réduction"), 20},
                             {QStringLiteral("Versé"), 20},
                             {QStringLiteral("Reste"), 20}});

// Amounts computed from the row in whole cents.
QVariant reductionOf(const ReportRecord& row)
{
    return FromCents(CentsOf(row.value(QStringLiteral("TOTAL"))) - CentsOf(row.value(QStringLiteral("TOTAL_A_VERSE"))));
}
QVariant resteOf(const ReportRecord& row)
{
    return FromCents(CentsOf(row.value(QStringLiteral("TOTAL_A_VERSE")))
                     - CentsOf(row.value(QStringLiteral("TOTAL_VERSE"))));
}

} // namespace

Timp_bilvers_niv::Table Timp_bilvers_niv::AsTable(const SqlResult& rows, bool hideFinancialData)
{
    Table table;
    // When money is hidden, only the Versé title is dropped, giving seven titles instead of eight.
    // The values below drop the same column, so each row stays aligned with its titles.
    for (int column = 0; column < grid.columns().size(); ++column) {
        if (column != Verse || !hideFinancialData)
            table.titles.append(grid.columns()[column].title);
    }
    // Rows are numbered 1, 2, 3 and so on, in result order.
    int number = 0;
    for (const SqlRow& sqlRow : rows.rows) {
        const ReportRecord row = ReportRecord::FromSqlRow(sqlRow);
        QVariantList values = {++number, row.text(QStringLiteral("mat")),
                               row.text(QStringLiteral("nom")) + QLatin1Char(' ') + row.text(QStringLiteral("pnom")),
                               row.text(QStringLiteral("code_classe")),
                               FromCents(CentsOf(row.value(QStringLiteral("TOTAL")))), reductionOf(row)};
        if (!hideFinancialData)
            values.append(FromCents(CentsOf(row.value(QStringLiteral("TOTAL_VERSE")))));
        // The remainder is written even when money is hidden. It is still TOTAL_A_VERSE minus
        // TOTAL_VERSE, even though the paid amount itself is not shown.
        values.append(resteOf(row));
        table.rows.append(values);
    }
    return table;
}

Timp_bilvers_niv::Timp_bilvers_niv(const QString& annee, const ReportDataSource& rows)
{
    QuickRep1.setCaption(QStringLiteral("Bilan des versements"));
    QuickRep1.setFont(ReportFont(QStringLiteral("Arial"), 8));
    ReportBand& title = AddListTitleBand(QuickRep1, QString());
    QRLabel1 = title.findItem(QStringLiteral("TitreQRLabel"));
    QRLabel1->setName(QStringLiteral("QRLabel1")).setWordWrap().setAutoStretch();
    buildColumns();
    buildDetail(rows);
    buildSummary();
    AddPrintedOnFooter(QuickRep1, ListFooterText());
    // Visibility is applied in the hook rather than here, so a hide_financial_data value set by
    // the caller after construction is read at each preparation. The header then gets the year.
    QuickRep1.setBeforePrint([this, annee] {
        showFinancialData();
        InitReportHeader(QuickRep1, annee);
    });
}

void Timp_bilvers_niv::buildColumns()
{
    ReportBand& band = AddColumnTitles(QuickRep1, grid.columns());
    const QList<ReportItem*> titles = band.items();
    // The Versé and Reste titles are kept so showFinancialData can hide the one and move the
    // other. This relies on the title band holding its items in column order.
    m_verseTitle = titles[Verse];
    m_resteTitle = titles[Reste];
}

void Timp_bilvers_niv::buildDetail(const ReportDataSource& rows)
{
    ReportBand& detail = QuickRep1.addDetail(rowHeight, rows).setName(QStringLiteral("DetailBand1"));
    const auto cell = [](int column) { return grid.cell(column, 0, rowHeight); };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    detail.addSystemData(cell(Numero), ReportSystemData::DetailNumber)
        .setName(QStringLiteral("QRSysDataNumero")).setFrame(ReportFrameAll).setAlignment(Qt::AlignCenter);
    detail.addField(cell(Matricule), QStringLiteral("mat")).setName(QStringLiteral("QRDBTextMat")).setFrame(ReportFrameAll);
    detail.addExpression(cell(Noms),
                         [](const ReportContext& c) { return c.text(QStringLiteral("nom")) + QLatin1Char(' ') + c.text(QStringLiteral("pnom")); })
        .setName(QStringLiteral("QRExprNom")).setFrame(ReportFrameAll);
    detail.addField(cell(Classe), QStringLiteral("code_classe")).setName(QStringLiteral("QRDBTextClasse")).setFrame(ReportFrameAll);
    detail.addField(cell(AVerser), QStringLiteral("TOTAL"), amountMask)
        .setName(QStringLiteral("QRDBTextTotal")).setFrame(ReportFrameAll).setAlignment(right);
    detail.addExpression(cell(Reduction), [](const ReportContext& c) { return reductionOf(c.record()); }, amountMask)
        .setName(QStringLiteral("QRExprReduction")).setFrame(ReportFrameAll).setAlignment(right);
    // The paid cell and the remainder cell are kept for the same show-or-hide step as their
    // titles.
    m_verse = &detail.addField(cell(Verse), QStringLiteral("TOTAL_VERSE"), amountMask)
                   .setName(QStringLiteral("QRDBTextVerse")).setFrame(ReportFrameAll).setAlignment(right);
    m_reste = &detail.addExpression(cell(Reste), [](const ReportContext& c) { return resteOf(c.record()); }, amountMask)
                   .setName(QStringLiteral("QRExprReste")).setFrame(ReportFrameAll).setAlignment(right);
}

void Timp_bilvers_niv::buildSummary()
{
    ReportBand& summary = QuickRep1.addSummary(14.0).setName(QStringLiteral("SummaryBand1"));
    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 9).bold();
    const auto line = [&](double left, double top, const QString& label, const QString& name,
                          ReportRecordValue value) {
        // Both the label and the sum of each pair go into m_totals, eight items in all, so hiding
        // money blanks the whole band.
        m_totals.append(&summary.addLabel({left, top, 40, 6}, label).setFont(bold));
        m_totals.append(&summary.addSum({left + 40, top, 50, 6}, std::move(value), amountMask)
                             .setName(name).setFont(bold).setAlignment(Qt::AlignRight | Qt::AlignVCenter));
    };
    line(0, 1, QStringLiteral("Total A verser :"), QStringLiteral("QRExprTotalAVerser"), ReportField(QStringLiteral("TOTAL")));
    line(95, 1, QStringLiteral("Total Versement :"), QStringLiteral("QRExprTotalVerse"), ReportField(QStringLiteral("TOTAL_VERSE")));
    line(0, 7, QStringLiteral("Total Réduction :"), QStringLiteral("QRExprTotalReduction"), reductionOf);
    line(95, 7, QStringLiteral("Total Reste :"), QStringLiteral("QRExprTotalReste"), resteOf);
}

void Timp_bilvers_niv::showFinancialData()
{
    // Hidden: "Reste" takes the place of "Versé", and the summary prints nothing.
    const bool show = !hide_financial_data;
    m_verseTitle->setVisible(show);
    m_verse->setVisible(show);
    // With money hidden, the Reste title and cell move to the left edge of the Versé column, so
    // the remainder fills that slot instead of leaving a blank column.
    const double resteLeft = show ? grid.left(Reste) : grid.left(Verse);
    m_resteTitle->setLeft(resteLeft);
    m_reste->setLeft(resteLeft);
    for (ReportItem* item : m_totals)
        item->setVisible(show);
    // A height of 14 fits both rows of totals, the second starting at 7 with a height of 6. When
    // the totals are hidden, the band shrinks to 1 so the empty band takes almost no room.
    QuickRep1.summary()->setHeight(show ? 14.0 : 1.0);
}
