/*
 * Lays out the two-column A4 student list: a bilingual title band, ruled column headings, one
 * ruled row per student, a summary of counts with signature lines under both columns, and a footer
 * with the print time and page number. The rows come from the source given to SetDataSet and are
 * pulled one at a time through the detail band's callback. Each run's BeforePrint resets the
 * per-run state, so the same report can be printed again. With withClass set, a class column is
 * cut out of the name column. DetailBand1BeforePrint decides on each page where the first column
 * ends, using the source's count of the rows ahead.
 */
#include "students/lists/imp_listinsc_cls.h"

#include "data/ui/ReportHeaders.h"
#include "platform/report/ReportContext.h"

namespace {

// Widths of the ruled cells of a row: number, matricule, name, sex (a row fills
// its 100 mm column).
constexpr double numberWidth = 7.9;
// 7.9 + 19.8 + 63 + 9.3 = 100 mm, one column. With the class column the name cell shrinks to 63 -
// 13 = 50 mm, so the row stays 100 mm.
constexpr double matriculeWidth = 19.8;
constexpr double nameWidth = 63.0;
constexpr double sexWidth = 9.3;
constexpr double classWidth = 13.0;
// Height of the heading row and of every student row; DetailBand1BeforePrint divides the page's
// remaining height by it to count the rows a column holds.
constexpr double rowHeight = 4.8;

const ReportFont headerFont(QStringLiteral("Arial"), 7);

} // namespace

// The class's own list, without the class column.
Timp_listinsc_classe::Timp_listinsc_classe() : Timp_listinsc_classe(false) {}

Timp_listinsc_classe::Timp_listinsc_classe(bool withClass) : m_withClass(withClass)
{
    QuickRep1.setCaption(QStringLiteral("Liste des élèves"));
    QuickRep1.page().paper = ReportPaper::A4;
    QuickRep1.page().orientation = ReportOrientation::Portrait;
    QuickRep1.page().margins = QMarginsF(5, 5, 5, 5);
    // Two 100 mm columns with no gap fill the 200 mm between the 5 mm margins of A4's 210 mm
    // width.
    QuickRep1.page().columns = 2;
    QuickRep1.page().columnSpacing = 0;
    QuickRep1.setFont(ReportFont(QStringLiteral("Arial"), 8));
    QuickRep1.setPrintIfEmpty(true);
    QuickRep1.setPageHeaderOnFirstPage(true);
    QuickRep1.setPageFooterOnLastPage(true);
    buildTitle();
    buildColumns();
    buildSummary();

    // Print time on the left and page number right-aligned, ending at 150 + 50 = 200 mm, the
    // page's full width.
    ReportBand& footer = QuickRep1.addPageFooter(6).setFrame(ReportFrameTop);
    footer.addSystemData({0, 1, 100, 5}, ReportSystemData::DateTime, QStringLiteral("Imprimé le "))
        .setName(QStringLiteral("QRSysData2"));
    footer.addSystemData({150, 1, 50, 5}, ReportSystemData::PageNumber)
        .setName(QStringLiteral("QRSysData3"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Runs before each print or preview. It clears the end flag, the source, the page sharing
    // state and any forced column break left from an earlier run, then fills the header for Annee,
    // which must be set first.
    QuickRep1.setBeforePrint([this] {
        m_studentsEnded = false;
        m_students.reset();
        m_sharedPage = 0;
        m_lastOfFirstColumn = 0;
        m_detail->setForceNewColumn(false);
        InitReportHeader(QuickRep1, Annee);
    });
}

// Seven lines on each side, French in the left 82 mm and English in the right 82 mm. The lines are
// 4.5 mm each, except the establishment's name at 9 mm, so each stack is 6 × 4.5 + 9 = 36 mm tall.
// The labels start empty.
void Timp_listinsc_classe::buildTitle()
{
    ReportBand& title = QuickRep1.addTitle(49.5);
    const char* french[] = {"QRLabelTitre1FR", "QRLabelTitre2FR", "QRLabelTitre3FR", "QRLabelNomEtablissementFrancais",
                            "QRLabelDeviseFrancais", "QRLabelBoitePostaleTelephoneVilleFrancais",
                            "QRLabelAnneeScolaireFrancais"};
    const char* english[] = {"QRLabelTitre1EN", "QRLabelTitre2EN", "QRLabelTitre3EN", "QRLabelNomEtablissementAnglais",
                             "QRLabelDeviseAnglais", "QRLabelBoitePostaleTelephoneVilleAnglais",
                             "QRLabelAnneeScolaireAnglais"};
    double top = 0;
    for (int line = 0; line < 7; ++line) {
        // The establishment's name stands out from the national lines, on
        // two lines when it needs them.
        const bool name = line == 3;
        const ReportFont font = name ? headerFont.sized(8).bold() : headerFont;
        const double height = name ? 9 : 4.5;
        title.addLabel({0, top, 82, height}, QString())
            .setName(QLatin1String(french[line]))
            .setFont(font)
            .setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        title.addLabel({118, top, 82, height}, QString())
            .setName(QLatin1String(english[line]))
            .setFont(font)
            .setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        top += height;
    }
    // Centred in the 36 mm gap between the two stacks: 84.125 + 31.75 / 2 = 100 mm, the middle of
    // the 200 mm page.
    LogoQRImage = &title.addImage({84.125, 0, 31.75, 31.75}).setName(QStringLiteral("LogoQRImage"));
    // Spans the page under the header at 40 mm; print in the dialog replaces this placeholder with
    // the list's title.
    QRLabel1 = &title.addLabel({0, 40, 200, 8}, QStringLiteral("Liste des élèves inscrits en :"))
                    .setName(QStringLiteral("QRLabel1"))
                    .setFont(ReportFont(QStringLiteral("Arial"), 12).bold())
                    .setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void Timp_listinsc_classe::buildColumns()
{
    ReportBand& header = QuickRep1.addColumnHeader(rowHeight);
    // Once the rows have run out, the headings are dropped, so a page holding only the summary has
    // no empty headings. The first page is the exception, so an empty list still shows them.
    header.setBeforePrint([this](ReportContext& context) {
        context.setPrintBand(!m_studentsEnded || context.pageNumber() == 1);
    });
    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 8).bold();
    double left = 0;
    // The class column takes its width from the name's.
    const double nameCell = m_withClass ? nameWidth - classWidth : nameWidth;
    QList<QPair<QString, double>> captions = {{QStringLiteral("N°"), numberWidth},
                                              {QStringLiteral("Matricule"), matriculeWidth},
                                              {QStringLiteral("Nom(s) et Prénom(s)"), nameCell},
                                              {m_withClass ? QStringLiteral("Sexe") : QStringLiteral("Sex"), sexWidth}};
    if (m_withClass)
        captions.append({QStringLiteral("Classe"), classWidth});
    for (const auto& caption : captions) {
        header.addLabel({left, 0, caption.second, rowHeight}, caption.first)
            .setFont(bold)
            .setFrame(ReportFrameAll)
            .setAlignment(Qt::AlignCenter);
        left += caption.second;
    }

    // Each detail record is pulled from the source given to SetDataSet; with none set, the band
    // has no rows. m_studentsEnded records the end for the heading band's test.
    ReportBand& detail = QuickRep1.addDetail(rowHeight, ReportDataSource::FromCallback([this](ReportRecord& record) {
        const bool more = m_students.isSet() && m_students.next(record);
        m_studentsEnded = !more;
        return more;
    }));
    m_detail = &detail;
    detail.setBeforePrint([this](ReportContext& context) { DetailBand1BeforePrint(context); });
    left = 0;
    // The row number shown here is the detail number that DetailBand1BeforePrint compares with
    // m_lastOfFirstColumn.
    QRSysData1 = &detail.addSystemData({left, 0, numberWidth, rowHeight}, ReportSystemData::DetailNumber)
                      .setName(QStringLiteral("QRSysData1"))
                      .setFrame(ReportFrameAll)
                      .setAlignment(Qt::AlignCenter);
    left += numberWidth;
    QRDBText1 = &detail.addField({left, 0, matriculeWidth, rowHeight}, QStringLiteral("mat"))
                     .setName(QStringLiteral("QRDBText1"))
                     .setFrame(ReportFrameAll);
    left += matriculeWidth;
    QRExpr1 = &detail
                   .addExpression({left, 0, nameCell, rowHeight},
                                  [](const ReportContext& c) {
                                      // Name and first name in one cell, separated by a single
                                      // space.
                                      return QVariant(c.text(QStringLiteral("nom")) + QLatin1Char(' ')
                                                      + c.text(QStringLiteral("pnom")));
                                  })
                   .setName(QStringLiteral("QRExpr1"))
                   .setFrame(ReportFrameAll)
                   .setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    left += nameCell;
    QRDBText6 = &detail.addField({left, 0, sexWidth, rowHeight}, QStringLiteral("sexe"))
                     .setName(QStringLiteral("QRDBText6"))
                     .setFrame(ReportFrameAll)
                     .setAlignment(Qt::AlignCenter);
    left += sexWidth;
    if (m_withClass)
        detail.addField({left, 0, classWidth, rowHeight}, QStringLiteral("classe"))
            .setName(QStringLiteral("QRDBTextClasse"))
            .setFrame(ReportFrameAll)
            .setAlignment(Qt::AlignCenter);
}

void Timp_listinsc_classe::buildSummary()
{
    // sexIs builds a test per record that the sexe field is exactly the given letter. A row that
    // is neither F nor M counts only in effectif.
    const auto sexIs = [](const char* sexe) {
        return [sexe](const ReportRecord& record) { return QVariant(record.text(QStringLiteral("sexe")) == QLatin1String(sexe)); };
    };
    // Three counts kept over every row, which the summary reads back by these names.
    QuickRep1.addTotal(QStringLiteral("effectif"), ReportAggregate::Count);
    QuickRep1.addTotal(QStringLiteral("filles"), ReportAggregate::Count, sexIs("F"));
    QuickRep1.addTotal(QStringLiteral("garcons"), ReportAggregate::Count, sexIs("M"));

    // Under both columns, on the page of the last rows when it has room there.
    ReportBand& summary = QuickRep1.addSummary(21.2).setFrame(ReportFrameTop).setSpansColumns();
    const ReportFont bold = ReportFont(QStringLiteral("Arial"), 9).bold();
    QRExprEffectif = &summary
                          .addExpression({0, 1, 150, 5},
                                         [](const ReportContext& c) {
                                             // The unidentified are what is left: 31 students, 16
                                             // F and 14 M, give 1 not identified.
                                             const int all = c.total(QStringLiteral("effectif")).toInt();
                                             const int girls = c.total(QStringLiteral("filles")).toInt();
                                             const int boys = c.total(QStringLiteral("garcons")).toInt();
                                             return QVariant(QStringLiteral("Effectif : %1  Soit %2 Fille(s), %3 "
                                                                            "Garçon(s) et %4 Non Identifié(s)")
                                                                 .arg(all)
                                                                 .arg(girls)
                                                                 .arg(boys)
                                                                 .arg(all - girls - boys));
                                         })
                          .setName(QStringLiteral("QRExprEffectif"))
                          .setFont(bold);
    // This placeholder and the next are replaced by print in the dialog with the signature lines,
    // which are blank when the establishment's record is missing.
    QRLabelLocalisation = &summary.addLabel({100, 7, 100, 5}, QStringLiteral("Localisation le date"))
                               .setName(QStringLiteral("QRLabelLocalisation"))
                               .setFont(bold)
                               .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QRLabelResponsable = &summary.addLabel({100, 14, 100, 5}, QStringLiteral("Le Responsable"))
                              .setName(QStringLiteral("QRLabelResponsable"))
                              .setFont(bold)
                              .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The rows of the page that ends the list are shared out between its two
// columns, the first taking the odd one: a class of 31 prints 16 and 15 side
// by side. Pages before it fill one column, then the other. Whether a page
// ends the list is learnt from the rows that follow, counted no further than
// the page holds: the first page is laid out before the rest of a long list
// is read. A source that cannot count ahead shares no page.
void Timp_listinsc_classe::DetailBand1BeforePrint(ReportContext& context)
{
    // Worked out once per page, at the first row of its first column. m_sharedPage keeps the other
    // rows of that page from working it out again.
    if (context.column() == 0 && context.pageNumber() != m_sharedPage) {
        m_sharedPage = context.pageNumber();
        // Rows one column holds, taken at the page's first row. The small epsilon keeps an exact
        // fit such as 96 mm / 4.8 from rounding down to 19.
        const int rowsPerColumn = int((context.remainingHeight() + 1e-6) / rowHeight);
        // Counts the rows that follow, no further than both columns hold; a negative answer means
        // the source cannot tell.
        const int following = m_students.ahead(2 * rowsPerColumn);
        // rowsLeft includes the current row. An unknown count is set one past the page's room, so
        // that no split is made.
        const int rowsLeft = following < 0 ? 2 * rowsPerColumn + 1 : 1 + following;
        // When everything left fits in both columns, the first column takes half, with the odd
        // row. Starting at row d with 31 rows left and 40 places, rows d to d + 15 go first and 15
        // go second. Otherwise the value is 0 and the page fills one column, then the other.
        m_lastOfFirstColumn = rowsLeft <= 2 * rowsPerColumn ? context.detailNumber() + (rowsLeft + 1) / 2 - 1 : 0;
    }
    // Read as the next row starts: it goes to the second column.
    m_detail->setForceNewColumn(context.detailNumber() == m_lastOfFirstColumn);
}

// The source is only stored; the layout pulls its rows while it runs, so it must be set before
// printing.
void Timp_listinsc_classe::SetDataSet(const ReportDataSource& students)
{
    m_students = students;
}
