/*
 * Builds and fills the list of one student's valid receipts. The constructor sets an A4 portrait
 * page and adds the bands in order: a title with the heading and column titles, a detail band with
 * no rows yet, a summary with two empty labels, and a page footer. The opener must set Matricule,
 * Nom and CLasseEleve before calling PrintEtat. PrintEtat then calls loadReceipts, which runs the
 * total query, fills the title and total labels and hands the receipt rows to the detail band. An
 * AppError raised on the way is caught in PrintEtat, which closes the shared datasets and shows
 * the error.
 */
#include "fees/payments/reports/UnitImprimeListeVersementEleve.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/ui/ListReportLayout.h"
#include "data/text/NumberToWords.h"
#include "data/ui/ReportHeaders.h"
#include "fees/accounts/MoneyCents.h"
#include "platform/report/ReportMask.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <iterator>
#include <utility>

namespace {

// A4 portrait with 10 mm margins: 190 mm between them.
constexpr double bodyWidth = 190.0;
// Shared by the detail cells and the column title labels, so the titles and the rows have the same
// height.
constexpr double rowHeight = 6.0;

const QString amountMask = QStringLiteral("#,0.00");

// The title is a UTF-8 literal, turned into a QString with fromUtf8 in buildTitle.
struct Column {
    const char* title;
    double width;
};
// N°, Date, N° Reçu, Montant, Utilisateur.
const Column columns[] = {{"N°", 14}, {"Date", 32}, {"N° Reçu", 44}, {"Montant", 50}, {"Utilisateur", 50}};

// Sums the widths of the columns before index; for example, index 3 gives 14+32+44 = 90, and index
// 0 gives 0.
double columnLeft(int index)
{
    double left = 0;
    for (int i = 0; i < index; ++i)
        left += columns[i].width;
    return left;
}

// The rectangle of one column at the given top and height, so that lines and titles share the same
// horizontal positions.
QRectF cell(int index, double top, double height)
{
    return {columnLeft(index), top, columns[index].width, height};
}

// The valid receipts of one student; the same condition for the lines and
// their total, so a cancelled receipt is in neither.
const QString validReceipts = QStringLiteral("WHERE R.etat = ? AND R.mat_eleve = ?");
// Bound to the first placeholder of validReceipts (R.etat); the student's matricule fills the
// second.
const QString validState = QStringLiteral("V");

} // namespace

TFormImprimeListeVersementEleve::TFormImprimeListeVersementEleve(const QString& annee) : m_annee(annee)
{
    QuickRep1.setCaption(QStringLiteral("Liste des versements de l'élève"));
    QuickRep1.page().paper = ReportPaper::A4;
    QuickRep1.page().orientation = ReportOrientation::Portrait;
    QuickRep1.page().margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setFont(ReportFont(QStringLiteral("Arial"), 9));
    buildTitle();
    buildLines();
    buildSummary();
    buildFooter();
}

void TFormImprimeListeVersementEleve::buildTitle()
{
    // The column titles belong to the title band: they print once, above the first receipts.
    ReportBand& title = QuickRep1.addTitle(0);
    // AddListHeader returns where the establishment header ends. The title starts 4 below that,
    // and the column titles start 16 below the title (a 14-high label plus 2). The band height
    // then covers the column row plus 1.
    const double titleTop = AddListHeader(title) + 4.0;
    const double columnsTop = titleTop + 16.0;
    title.setHeight(columnsTop + rowHeight + 1.0);
    // The label is kept so loadReceipts can set its text. Word wrap lets a long name and class run
    // onto a second line within the 14-high label.
    TitreQRLabel = &title.addLabel({0, titleTop, bodyWidth, 14}, QString())
                        .setName(QStringLiteral("TitreQRLabel"))
                        .setFont(ReportFont(QStringLiteral("Arial"), 12).bold())
                        .setWordWrap()
                        .setAlignment(Qt::AlignCenter);
    QList<ListColumn> titles;
    for (const Column& column : columns)
        titles.append({QString::fromUtf8(column.title), column.width});
    AddColumnTitleLabels(title, columnsTop, titles, rowHeight);
}

void TFormImprimeListeVersementEleve::buildLines()
{
    // The rows are given by loadReceipts.
    ReportBand& lines = QuickRep1.addDetail(rowHeight, ReportDataSource::FromRows({}));
    lines.addSystemData(cell(0, 0, rowHeight), ReportSystemData::DetailNumber)
        .setName(QStringLiteral("QRSysDataNumero"))
        .setFrame(ReportFrameAll)
        .setAlignment(Qt::AlignCenter);
    lines.addField(cell(1, 0, rowHeight), QStringLiteral("date"), QStringLiteral("dd/mm/yyyy"))
        .setName(QStringLiteral("QRDBTextDate"))
        .setFrame(ReportFrameAll)
        .setAlignment(Qt::AlignCenter);
    lines.addField(cell(2, 0, rowHeight), QStringLiteral("numero"))
        .setName(QStringLiteral("QRDBTextNumero"))
        .setFrame(ReportFrameAll);
    // montant is the alias given to montant_du_versement in the lines query.
    lines.addField(cell(3, 0, rowHeight), QStringLiteral("montant"), amountMask)
        .setName(QStringLiteral("QRDBTextMontant"))
        .setFrame(ReportFrameAll)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lines.addField(cell(4, 0, rowHeight), QStringLiteral("login_utilisateur"))
        .setName(QStringLiteral("QRDBTextUtilisateur"))
        .setFrame(ReportFrameAll);
}

void TFormImprimeListeVersementEleve::buildSummary()
{
    // The summary prints after the last line: the figures at top 3, and the words at top 10 in a
    // 9-high wrapping label.
    ReportBand& summary = QuickRep1.addSummary(20.0);
    QRLabelMontantTotal = &summary.addLabel({0, 3, bodyWidth, 6}, QString())
                               .setName(QStringLiteral("QRLabelMontantTotal"))
                               .setFont(ReportFont(QStringLiteral("Arial"), 10).bold());
    QRLabelMontantEnLettres = &summary.addLabel({0, 10, bodyWidth, 9}, QString())
                                   .setName(QStringLiteral("QRLabelMontantEnLettres"))
                                   .setFont(ReportFont(QStringLiteral("Arial"), 9).italic())
                                   .setWordWrap()
                                   .setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TFormImprimeListeVersementEleve::buildFooter()
{
    ReportBand& footer = QuickRep1.addPageFooter(6.0).setFrame(ReportFrameTop);
    const ReportFont font(QStringLiteral("Arial"), 8);
    footer.addSystemData({0, 1, 80, 5}, ReportSystemData::DateTime, QStringLiteral("Imprimé le "))
        .setName(QStringLiteral("QRSysDataImprimeLe"))
        .setFont(font);
    // The page number sits in the last 40 units of the body, from 190 - 40 = 150 to the right
    // margin.
    footer.addSystemData({bodyWidth - 40, 1, 40, 5}, ReportSystemData::PageNumber)
        .setName(QStringLiteral("QRSysDataPage"))
        .setFont(font)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool TFormImprimeListeVersementEleve::PrintEtat()
{
    try {
        // When there is no receipt, the shared datasets are closed before returning false, so the
        // caller previews nothing.
        if (!loadReceipts()) {
            MessageDialogs::Warning(QStringLiteral("Aucun versement effectué par cet élève."));
            KVDataModule->CloseAllDataSet();
            return false;
        }
        // The header is filled here, once, because this report sets no before-print hook.
        InitReportHeader(QuickRep1, m_annee);
        return true;
    } catch (const AppError& error) {
        // The caller previews nothing after false: the failure is said here.
        KVDataModule->CloseAllDataSet();
        PlayFailureSound();
        MessageDialogs::Error(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + error.message());
        return false;
    }
}

bool TFormImprimeListeVersementEleve::loadReceipts()
{
    // The values follow the placeholders of validReceipts: state first, then matricule. The same
    // list serves both queries.
    const QVariantList student{validState, Matricule};
    const SqlResult total = KVDataModule->Year().run(
        QStringLiteral("SELECT SUM(R.montant_du_versement) as total\nFROM Recu R\n") + validReceipts, student);
    // The total goes through cents before it becomes a double. The same value feeds both the
    // figures and the words, so the two always agree.
    const double montant = FromCents(CentsOf(total.value(QStringLiteral("total"))));
    QRLabelMontantTotal->setText(QStringLiteral("Montant total des versements : ")
                                 + ReportMask::FormatNumber(montant, amountMask) + QStringLiteral("F CFA"));
    QRLabelMontantEnLettres->setText(NumberToWordsFR(montant));

    TitreQRLabel->setText(QStringLiteral("Liste des versements effectués par l'élève ") + Nom
                          + QStringLiteral(" en classe de ") + CLasseEleve);

    // Read on the shared dataset, then held by the report itself, so that a
    // later closing of the shared datasets leaves the preview whole.
    const SqlResult& lines = KVDataModule->ClientDataSetDonnees2.open(
        QStringLiteral("SELECT R.numero, R.login_utilisateur, R.montant_du_versement as montant, R.date\n"
                       "FROM Recu R\n")
            // Receipts of one day in the order they were numbered, never as
            // the index the server reads them by happens to give them.
            + validReceipts + QStringLiteral("\nORDER BY R.date ASC, R.numero ASC"),
        student);
    // The detail band, created with no rows, only gets its data here, after the query has run.
    QuickRep1.detail()->setDataSource(ReportDataSource::FromResult(lines));
    // Returns false for an empty result; the title and total labels have already been set by then.
    return !lines.isEmpty();
}
