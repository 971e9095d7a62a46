#include "fees/payments/forms/ReceiptLayout.h"

#include "platform/report/Report.h"
#include "platform/report/ReportTextFit.h"
#include "platform/report/ReportTextLayout.h"

#include <algorithm>
#include <cmath>

namespace ReceiptLayout {

namespace {

const QString arial = QStringLiteral("Arial");
const ReportFont plain(arial, 8);
const ReportFont bold = plain.bold();
const ReportFont small(arial, 7);

const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment centre = Qt::AlignCenter;

// Body of an A5 landscape page between its margins: 194 x 136 mm.
constexpr double bodyWidth = 194.0;
constexpr double bodyHeight = 136.0;
constexpr double titleHeight = 54.0;
constexpr double summaryHeight = 41.0;
constexpr double childHeight = 5.0;
// The line that names the receipt on the pages after the first.
constexpr double continuationHeight = 5.0;
constexpr double continuationPageWidth = 30.0;
constexpr double headerBlockWidth = 72.0;
constexpr double englishBlockLeft = bodyWidth - headerBlockWidth;

// Student block: captions on the left of each half. The name (surname and
// first names, a hundred characters each) has three lines of the smallest
// size.
constexpr double studentTop = 35.5;
constexpr double nameHeight = 7.5;
constexpr double studentLine = 5.5;
constexpr double captionWidth = 28.0;
constexpr double secondHalf = 94.0;
constexpr double secondCaptionWidth = 24.0;

// Fee columns, in their order on the page.
constexpr double headerHeight = 6.0;
constexpr double lineHeight = 5.0;
// A line's font is looked for in steps this fine, down to the readable floor:
// lines that would be smaller continue on another page.
constexpr double lineFontStep = 0.1;
constexpr double smallestLineFont = ReportTextFit::ReadableFloor;
// Line heights tried when the lines run over several pages.
constexpr double lineHeightStep = 0.01;
struct Column {
    const QString& header;
    const QString& cell;
    double width;
};
const Column columns[] = {
    {Item::FeeHeader, Item::FeeCell, 54.0},
    {Item::AmountHeader, Item::AmountCell, 28.0},
    {Item::ReductionHeader, Item::ReductionCell, 28.0},
    {Item::PaidHeader, Item::PaidCell, 28.0},
    {Item::PaymentHeader, Item::PaymentCell, 28.0},
    {Item::RemainingHeader, Item::RemainingCell, 28.0},
};
constexpr double reductionWidth = 28.0;

// Summary: totals on the left, one per line, the reasons and the words to
// their right, the payment's moment and cashier on the right.
constexpr double totalsTop = 2.0;
constexpr double totalsLine = 5.0;
constexpr double totalCaptionWidth = 36.0;
constexpr double totalValueWidth = 32.0;
constexpr double notesLeft = 70.0;
constexpr double notesWidth = 60.0;
constexpr double wordsHeight = 11.5;
// The words' first line sits on the payment amount's line.
constexpr double wordsDrop = 1.0;
constexpr double cashierDrop = 0.6;
constexpr double momentCaptionLeft = 131.0;
constexpr double momentCaptionWidth = 35.0;
constexpr double momentValueLeft = 166.0;
constexpr double momentValueWidth = 28.0;
constexpr double summaryNotesTop = 30.0;

struct Total {
    const QString& caption;
    const QString& value;
};
const Total totals[] = {
    {Item::NetCaption, Item::Net},
    {Item::ReductionCaption, Item::Reduction},
    {Item::PaidCaption, Item::Paid},
    {Item::PaymentCaption, Item::Payment},
    {Item::BalanceCaption, Item::Balance},
    {Item::OtherFeesCaption, Item::OtherFees},
};
// Between the last total and the notes under them.
constexpr double notesGap = summaryNotesTop - (totalsTop + 5 * totalsLine);

ReportItem& label(ReportBand& band, const QString& name, const QRectF& rect, const ReportFont& font,
                  Qt::Alignment alignment = left)
{
    return band.addLabel(rect, QString()).setName(name).setFont(font).setAlignment(alignment);
}

void buildHeaderBlock(ReportBand& band, double x, const QString& name, const QString& motto,
                      const QString& address, const QString& year)
{
    label(band, name, {x, 0, headerBlockWidth, 8}, plain.sized(9).bold(), centre).setWordWrap();
    label(band, motto, {x, 8, headerBlockWidth, 4}, small.italic(), centre);
    label(band, address, {x, 12, headerBlockWidth, 4}, small, centre);
    label(band, year, {x, 16, headerBlockWidth, 4}, small.bold(), centre);
}

// One line of the student block: caption, then value; the name's line first.
void studentField(ReportBand& band, double x, double captionW, double valueW, int line, const QString& caption,
                  const QString& value, const ReportFont& valueFont = plain)
{
    const double top = line == 0 ? studentTop : studentTop + nameHeight + (line - 1) * studentLine;
    const double height = line == 0 ? nameHeight : studentLine;
    label(band, caption, {x, top, captionW, height}, bold);
    label(band, value, {x + captionW, top, valueW, height}, valueFont);
}

void buildTitle(Report& report)
{
    ReportBand& band = report.addTitle(titleHeight).setName(TitleBand);
    buildHeaderBlock(band, 0, Item::NameFr, Item::MottoFr, Item::AddressFr, Item::YearFr);
    buildHeaderBlock(band, englishBlockLeft, Item::NameEn, Item::MottoEn, Item::AddressEn, Item::YearEn);
    band.addImage({headerBlockWidth + 8, 0, bodyWidth - 2 * headerBlockWidth - 16, 22})
        .setName(Item::Logo)
        .setImageScaling(ReportImageScaling::KeepAspect);

    label(band, Item::Title, {32, 23.5, 130, 8}, ReportFont(arial, 13).bold(), centre);
    // The mark's circle is always there; it is drawn white when there is no mark.
    band.addEllipse({164, 23, 30, 9.5}).setName(Item::DuplicateCircle).setPenWidth(0.4);
    label(band, Item::DuplicateMark, {164, 23, 30, 9.5}, plain.sized(9).bold(), centre);
    band.addHorizontalLine(0, 33.5, bodyWidth).setPenWidth(0.3);

    studentField(band, 0, captionWidth, 120, 0, Item::NameCaption, Item::Name, plain.sized(9).bold());
    studentField(band, 152, 18, 24, 0, Item::SexCaption, Item::Sex);
    studentField(band, 0, captionWidth, secondHalf - captionWidth - 2, 1, Item::MatriculeCaption, Item::Matricule);
    studentField(band, secondHalf, secondCaptionWidth, bodyWidth - secondHalf - secondCaptionWidth, 1,
                 Item::ClassCaption, Item::Class);
    studentField(band, 0, captionWidth, secondHalf - captionWidth - 2, 2, Item::BirthDateCaption, Item::BirthDate);
    studentField(band, secondHalf, secondCaptionWidth, bodyWidth - secondHalf - secondCaptionWidth, 2,
                 Item::BirthPlaceCaption, Item::BirthPlace);
}

// Only on the pages after the first, which would otherwise show fee lines
// of nobody's receipt.
void buildContinuation(Report& report)
{
    ReportBand& band = report.addPageHeader(continuationHeight).setName(ContinuationBand);
    report.setPageHeaderOnFirstPage(false);
    label(band, Item::Continuation, {0, 0, bodyWidth - continuationPageWidth, continuationHeight}, bold);
    band.addSystemData({bodyWidth - continuationPageWidth, 0, continuationPageWidth, continuationHeight},
                       ReportSystemData::PageNumberOfCount, QStringLiteral("Page "))
        .setName(Item::ContinuationPage)
        .setFont(plain)
        .setAlignment(right);
}

void buildColumns(Report& report)
{
    ReportBand& header = report.addColumnHeader(headerHeight).setName(ColumnHeaderBand);
    ReportBand& detail = report.addDetail(lineHeight).setName(DetailBand);
    for (const Column& column : columns) {
        label(header, column.header, {0, 0, column.width, headerHeight}, bold, centre).setFrame(ReportFrameAll);
        const bool isFee = &column.header == &Item::FeeHeader;
        const bool isAmount = &column.header == &Item::AmountHeader;
        ReportItem& cell = isFee      ? detail.addField({0, 0, column.width, lineHeight}, QStringLiteral("libelle"))
                           : isAmount ? detail.addField({0, 0, column.width, lineHeight}, QStringLiteral("montant"),
                                                        QStringLiteral("#,##0.00 F CFA"))
                                      : detail.addLabel({0, 0, column.width, lineHeight}, QString());
        cell.setName(column.cell).setFont(plain).setAlignment(isFee ? left : right).setFrame(ReportFrameAll).setPadding(1);
    }
}

void buildSummary(Report& report)
{
    ReportBand& band = report.addSummary(summaryHeight).setName(SummaryBand);
    for (const Total& total : totals) {
        label(band, total.caption, {0, 0, totalCaptionWidth, totalsLine}, bold);
        label(band, total.value, {totalCaptionWidth, 0, totalValueWidth, totalsLine}, plain, right);
    }
    label(band, Item::Reasons, {notesLeft, 0, notesWidth, totalsLine}, small.italic());
    label(band, Item::PaymentWords, {notesLeft, 0, notesWidth, wordsHeight}, small.italic().bold(),
          Qt::AlignLeft | Qt::AlignTop)
        .setWordWrap();

    const QString* moment[][2] = {{&Item::DateCaption, &Item::Date},
                                  {&Item::TimeCaption, &Item::Time},
                                  {&Item::CashierCaption, &Item::Cashier}};
    for (int line = 0; line < 3; ++line) {
        const double top = totalsTop + line * totalsLine;
        label(band, *moment[line][0], {momentCaptionLeft, top, momentCaptionWidth, totalsLine}, bold);
        label(band, *moment[line][1], {momentValueLeft, top, momentValueWidth, totalsLine}, plain);
    }
    Find(report, Item::Cashier).setWordWrap().setAlignment(Qt::AlignLeft | Qt::AlignTop);

    label(band, Item::BankNote, {0, summaryNotesTop, bodyWidth, totalsLine}, plain)
        .setWordWrap()
        .setAutoStretch();
    label(band, Item::BalanceDetails, {0, summaryNotesTop, bodyWidth, totalsLine}, plain)
        .setWordWrap()
        .setAutoStretch();
    label(band, Item::ParentsMessage, {0, summaryNotesTop + totalsLine, bodyWidth, totalsLine}, plain.bold())
        .setWordWrap()
        .setAutoStretch();

    ReportBand& child = band.addChild(childHeight).setName(ChildBand);
    child.addSystemData({0, 0, 100, 5}, ReportSystemData::DateTime)
        .setName(Item::PrintedOn)
        .setFont(small.italic());
}

// Height a text takes in its box once wrapped.
double textHeight(const Report& report, const ReportItem& item)
{
    ReportItemStyle style = item.style();
    style.font = item.font().value_or(report.font());
    return ReportTextLayout::HeightMm(item.text(), style, item.rect().width());
}

// Height a note takes once filled: nothing when empty, its wrapped text but at
// least one line otherwise.
double noteHeight(const Report& report, const ReportItem& note)
{
    if (note.text().trimmed().isEmpty())
        return 0.0;
    return std::max(totalsLine, textHeight(report, note));
}

// The bank's note, the balance details and the parents' message one under the
// other from top, each as high as given (hidden when given no height: empty,
// it would still take a line), the summary ending at summaryBottom.
void placeNotes(Report& report, double top, double bankHeight, double detailsHeight, double messageHeight,
                double summaryBottom)
{
    Find(report, Item::BankNote).setRect({0, top, bodyWidth, bankHeight}).setVisible(bankHeight > 0);
    top += bankHeight;
    Find(report, Item::BalanceDetails).setRect({0, top, bodyWidth, detailsHeight}).setVisible(detailsHeight > 0);
    Find(report, Item::ParentsMessage)
        .setRect({0, top + detailsHeight, bodyWidth, messageHeight})
        .setVisible(messageHeight > 0);
    report.summary()->setHeight(summaryBottom);
}

// The bottom of the last total shown.
double totalsBottom(const Report& report)
{
    double bottom = 0;
    for (const Total& total : totals) {
        const ReportItem& value = Find(report, total.value);
        if (value.isVisible())
            bottom = std::max(bottom, value.rect().bottom());
    }
    return bottom;
}

// Where the notes start when the lines leave them their usual room: under
// the totals, the line of the other fees included.
double usualNotesTop(const Report& report)
{
    return std::max(summaryNotesTop, totalsBottom(report) + notesGap);
}

// The largest font, up to the usual one, in which a line's text fits that
// height.
ReportFont lineFont(const Report& report, double height)
{
    ReportItemStyle style = Find(report, Item::FeeCell).style();
    const auto heightAt = [&style](double pointSize) {
        style.font = plain.sized(pointSize);
        return ReportTextLayout::HeightMm(QStringLiteral("ÉÀgj"), style, bodyWidth);
    };
    // A text's height grows with its size: start from the size in proportion
    // and step down to the first that fits.
    double size = std::min(plain.pointSize(), std::floor(plain.pointSize() * height / heightAt(plain.pointSize())
                                                         / lineFontStep + 1e-6) * lineFontStep);
    while (size > smallestLineFont && heightAt(size) > height)
        size -= lineFontStep;
    return plain.sized(std::max(size, smallestLineFont));
}

// Height of a line in the smallest font lines are set in.
double smallestLineHeight(const Report& report)
{
    ReportItemStyle style = Find(report, Item::FeeCell).style();
    style.font = plain.sized(smallestLineFont);
    return ReportTextLayout::HeightMm(QStringLiteral("ÉÀgj"), style, bodyWidth);
}

// How many lines of that height the pages hold, the column header on each,
// the title on the first and the summary ending at summaryBottom, then the
// printing date, on the last.
int linesOnPages(double height, int pages, double summaryBottom)
{
    const auto fitting = [height](double room) { return int(std::floor((room + 1e-4) / height)); };
    const double first = bodyHeight - titleHeight - headerHeight;
    const double middle = bodyHeight - continuationHeight - headerHeight;
    const double last = bodyHeight - continuationHeight - headerHeight - summaryBottom - childHeight;
    return fitting(first) + (pages - 2) * fitting(middle) + fitting(last);
}

// The tallest line, up to the usual one and down to the smallest font's, with
// which the lines fill as few pages as they can (two at least).
double lineHeightOverPages(const Report& report, int lineCount, double summaryBottom)
{
    const double smallest = smallestLineHeight(report);
    for (int pages = 2;; ++pages) {
        for (double height = lineHeight; height >= smallest - 1e-9; height -= lineHeightStep) {
            if (linesOnPages(height, pages, summaryBottom) >= lineCount)
                return height;
        }
    }
}

void setLineHeight(Report& report, double height)
{
    const ReportFont font = lineFont(report, height);
    report.detail()->setHeight(height);
    for (const Column& column : columns)
        Find(report, column.cell).setHeight(height).setFont(font);
}

// The totals shown, one under the other `step` apart, the reasons on the
// reduction's line and the amount in words from the payment's, and on the
// right the payment's date, time and cashier on lines as far apart.
void placeTotals(Report& report, double step)
{
    int line = 0;
    for (const Total& total : totals) {
        const double top = totalsTop + line * step;
        Find(report, total.caption).setRect({0, top, totalCaptionWidth, step});
        Find(report, total.value).setRect({totalCaptionWidth, top, totalValueWidth, step});
        if (Find(report, total.value).isVisible())
            ++line;
    }
    ReportItem& reasons = Find(report, Item::Reasons);
    reasons.setRect({notesLeft, Find(report, Item::Reduction).rect().top(), notesWidth, step});
    ReportItem& words = Find(report, Item::PaymentWords);
    const double paymentTop = Find(report, Item::Payment).rect().top();
    words.setRect({notesLeft, paymentTop + wordsDrop * step / totalsLine, notesWidth, words.rect().height()});

    const QString* moment[][2] = {{&Item::DateCaption, &Item::Date},
                                  {&Item::TimeCaption, &Item::Time},
                                  {&Item::CashierCaption, &Item::Cashier}};
    for (int row = 0; row < 3; ++row) {
        const double top = totalsTop + row * step;
        Find(report, *moment[row][0]).setRect({momentCaptionLeft, top, momentCaptionWidth, step});
        Find(report, *moment[row][1]).setRect({momentValueLeft, top, momentValueWidth, step});
    }
    // The cashier's first line reads centred on its caption when it wraps.
    Find(report, Item::Cashier).setHeight(2 * step).setTop(totalsTop + 2 * step + cashierDrop * step / totalsLine);
}

// The lowest of the totals, the words and the payment's moment: the notes
// go under them.
double summaryTextsBottom(const Report& report)
{
    return std::max({totalsBottom(report), Find(report, Item::PaymentWords).rect().bottom(),
                     Find(report, Item::Cashier).rect().bottom()});
}

// The step of the totals' lines when they close up: the height of their text.
double compactTotalsLine(const Report& report)
{
    ReportItemStyle style = Find(report, Item::NetCaption).style();
    style.font = bold;
    return std::min(totalsLine, ReportTextLayout::HeightMm(QStringLiteral("ÉÀgj"), style, bodyWidth));
}

} // namespace

ReportItem& Find(const Report& report, const QString& name)
{
    return *report.findItem(name);
}

void Build(Report& report)
{
    report.page().paper = ReportPaper::A5;
    report.page().orientation = ReportOrientation::Landscape;
    report.page().margins = QMarginsF(8, 6, 8, 6);
    report.setFont(plain);
    report.setPrintIfEmpty(true);
    buildTitle(report);
    buildContinuation(report);
    buildColumns(report);
    buildSummary(report);
    PlaceColumnsAndTotals(report, true);
}

void PlaceColumnsAndTotals(Report& report, bool showReduction, bool showOtherFees)
{
    double x = 0;
    for (const Column& column : columns) {
        const bool isReduction = &column.header == &Item::ReductionHeader;
        const bool widened = &column.header == &Item::FeeHeader || &column.header == &Item::PaymentHeader;
        const bool visible = showReduction || !isReduction;
        const double width = column.width + (!showReduction && widened ? reductionWidth / 2 : 0.0);
        Find(report, column.header).setRect({x, 0, width, headerHeight}).setVisible(visible);
        Find(report, column.cell).setRect({x, 0, width, lineHeight}).setVisible(visible);
        if (visible)
            x += width;
    }

    for (const Total& total : totals) {
        const bool visible = &total.caption == &Item::ReductionCaption    ? showReduction
                             : &total.caption == &Item::OtherFeesCaption ? showOtherFees
                                                                         : true;
        Find(report, total.caption).setVisible(visible);
        Find(report, total.value).setVisible(visible);
    }
    Find(report, Item::Reasons).setVisible(showReduction);
    placeTotals(report, totalsLine);
}

void FitLines(Report& report, int lineCount)
{
    ReportItem& words = Find(report, Item::PaymentWords);
    words.setHeight(wordsHeight);
    placeTotals(report, totalsLine);
    const double notesTopUsually = usualNotesTop(report);
    // The bank's note, when there is one, takes a line of its own above the usual two.
    Find(report, Item::BankNote).setHeight(totalsLine);
    const double bank = noteHeight(report, Find(report, Item::BankNote));
    placeNotes(report, notesTopUsually, bank, totalsLine, totalsLine,
               notesTopUsually + bank + summaryHeight - summaryNotesTop);
    setLineHeight(report, lineHeight);
    const double fixed = titleHeight + headerHeight + childHeight;
    const double details = noteHeight(report, Find(report, Item::BalanceDetails));
    const double message = noteHeight(report, Find(report, Item::ParentsMessage));
    const double usualNotes = bank + std::max(details, totalsLine) + std::max(message, totalsLine);
    if (lineCount * lineHeight <= bodyHeight - fixed - (notesTopUsually + usualNotes) + 1e-6)
        return;

    // Too many lines for the usual layout: the amount in words keeps only the
    // height of its text, the totals and the payment's moment close up to the
    // height of theirs, the notes close up under them (an empty one takes no
    // room), and the lines share all the rest of the page down to its bottom
    // margin, in the largest font that fits them: they stay on one page as
    // long as they fit there at the readable floor.
    words.setHeight(std::min(wordsHeight, textHeight(report, words)));
    placeTotals(report, compactTotalsLine(report));
    const auto closeUpNotes = [&] {
        const double notesTop = summaryTextsBottom(report);
        placeNotes(report, notesTop, bank, details, message, notesTop + bank + details + message);
        return notesTop + bank + details + message;
    };
    const double summaryBottom = closeUpNotes();
    // Cut to a ten-thousandth of a millimetre: the page's last band must end
    // within it however the lines' heights add up.
    const double onOnePage = std::floor((bodyHeight - fixed - summaryBottom) / lineCount * 1e4) / 1e4;
    if (onOnePage >= smallestLineHeight(report)) {
        setLineHeight(report, std::min(lineHeight, onOnePage));
        return;
    }
    // Over several pages the totals end the last one at their usual spacing.
    placeTotals(report, totalsLine);
    setLineHeight(report, lineHeightOverPages(report, lineCount, closeUpNotes()));
}

} // namespace ReceiptLayout
