/*
 * Lays out the head-count part of a class or level list and keeps its running totals. Build places
 * the bands and hooks three callbacks. The report's own callback resets the totals and fills the
 * year header. The detail band's callback, addRow, runs once per record: it writes both count
 * cells and adds the record's counts to the totals. The summary band's callback, fillSummary,
 * prints those totals. The count cell items are shared by all rows, so each row overwrites their
 * text just before it prints.
 */
#include "shell/structure/HeadCountList.h"
#include "data/ui/ReportHeaders.h"
#include "platform/report/Report.h"
#include "platform/report/ReportContext.h"

namespace {

// Height of each detail cell in the report's units (the count cells are 40 of them wide, out of a
// 190 line).
constexpr double rowHeight = 6.0;
constexpr double countWidth = 40.0;

// Reads the field as a double and truncates it to an int, so "12.0" gives 12; a missing or
// non-numeric value converts to 0.
int count(const ReportRecord& record, const QString& field)
{
    return int(record.value(field).toDouble());
}

} // namespace

// Each of the three counts is read on its own, so the text shows the fields as stored even when
// boys and girls do not add up to the total, e.g. total 30, boys 12, girls 18 gives "30 Soit 12 G
// et 18 F".
QString THeadCountList::RowText(const ReportRecord& record, const QString& total, const QString& boys,
                                const QString& girls)
{
    return QStringLiteral("%1 Soit %2 G et %3 F")
        .arg(count(record, total))
        .arg(count(record, boys))
        .arg(count(record, girls));
}

void THeadCountList::ResetTotals()
{
    Effectif = En_regle = Garcon = Fille = Garcon_en_regle = Fille_en_regle = 0;
}

// Runs before each detail row prints, so the two shared labels hold this row's text when it is
// drawn.
void THeadCountList::addRow(const ReportRecord& record)
{
    EffectifQRLabel->setText(RowText(record, QStringLiteral("effectif"), QStringLiteral("garcon"),
                                     QStringLiteral("fille")));
    EnRegleQRLabel->setText(RowText(record, QStringLiteral("en_regle"), QStringLiteral("garcon_en_regle"),
                                    QStringLiteral("fille_en_regle")));
    // The totals add the same truncated counts the cells show, so the summary equals the sum of
    // the printed cells.
    Effectif += count(record, QStringLiteral("effectif"));
    En_regle += count(record, QStringLiteral("en_regle"));
    Garcon += count(record, QStringLiteral("garcon"));
    Fille += count(record, QStringLiteral("fille"));
    Garcon_en_regle += count(record, QStringLiteral("garcon_en_regle"));
    Fille_en_regle += count(record, QStringLiteral("fille_en_regle"));
}

// Called once, before the summary band prints, after every detail row has added to the totals.
void THeadCountList::fillSummary()
{
    EffectifTotalQRLabel->setText(QStringLiteral("Effectif : %1 soit %2 Garçon(s) et %3 Fille(s)")
                                      .arg(Effectif)
                                      .arg(Garcon)
                                      .arg(Fille));
    EnRegleTotalQRLabel->setText(QStringLiteral("Elèves en règle : %1 soit %2 Garçon(s) et %3 Fille(s)")
                                     .arg(En_regle)
                                     .arg(Garcon_en_regle)
                                     .arg(Fille_en_regle));
}

void THeadCountList::Build(Report& report, const QString& annee, const QString& title,
                           const ReportDataSource& rows, const QList<ListColumn>& leading, const QStringList& fields,
                           const QString& footerText)
{
    report.setCaption(title);
    AddListTitleBand(report, title);
    // The caller's leading columns come first, then the two fixed count columns of countWidth
    // each.
    QList<ListColumn> columns = leading;
    columns << ListColumn{QStringLiteral("Effectif"), countWidth}
            << ListColumn{QStringLiteral("Elèves En Règle"), countWidth};
    AddColumnTitles(report, columns);

    ReportBand& detail = report.addDetail(rowHeight, rows).setName(QStringLiteral("QRBand1"));
    double left = 0.0;
    // Column 0 is the printed row number, not a field, so column i takes fields[i - 1]; fields
    // needs leading.size() - 1 entries, and QList::value gives an empty name past its end.
    for (int i = 0; i < leading.size(); ++i) {
        const QRectF cell(left, 0.0, leading.at(i).width, rowHeight);
        ReportItem& item = i == 0 ? detail.addSystemData(cell, ReportSystemData::DetailNumber)
                                         .setAlignment(Qt::AlignCenter)
                                   : detail.addField(cell, fields.value(i - 1));
        item.setFrame(ReportFrameAll);
        left += leading.at(i).width;
    }
    // Left now equals the sum of the leading widths, e.g. widths 15 and 95 put the count cells at
    // 110 and 150, ending at 190.
    EffectifQRLabel = &detail.addLabel({left, 0.0, countWidth, rowHeight}, QString())
                           .setName(QStringLiteral("EffectifQRLabel"))
                           .setFrame(ReportFrameAll)
                           .setAlignment(Qt::AlignCenter);
    EnRegleQRLabel = &detail.addLabel({left + countWidth, 0.0, countWidth, rowHeight}, QString())
                          .setName(QStringLiteral("EnRegleQRLabel"))
                          .setFrame(ReportFrameAll)
                          .setAlignment(Qt::AlignCenter);
    // The lambda keeps this, so the object must outlive every preparation of the report.
    detail.setBeforePrint([this](ReportContext& context) { addRow(context.record()); });

    ReportBand& summary = report.addSummary(16.0).setName(QStringLiteral("SummaryBand1"));
    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 10).bold();
    EffectifTotalQRLabel = &summary.addLabel({0.0, 3.0, 190.0, 6.0}, QString())
                                .setName(QStringLiteral("EffectifTotalQRLabel"))
                                .setFont(bold);
    EnRegleTotalQRLabel = &summary.addLabel({0.0, 9.0, 190.0, 6.0}, QString())
                               .setName(QStringLiteral("EnRegleTotalQRLabel"))
                               .setFont(bold);
    summary.setBeforePrint([this](ReportContext&) { fillSummary(); });

    AddPrintedOnFooter(report, footerText);
    // The report is captured by reference and the year by value; resetting here keeps a second
    // preview from adding onto the first one's totals.
    report.setBeforePrint([this, &report, annee] {
        ResetTotals();
        InitReportHeader(report, annee);
    });
}
