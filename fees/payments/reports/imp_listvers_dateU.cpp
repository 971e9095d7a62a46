/*
 * Builds the receipts listing report: a title band, column titles, one framed line per receipt, a
 * two-label summary and a footer. The last column has two uses chosen by listingBanque, which sets
 * both its title and the field it reads. The summary labels are left empty here.
 * TotalWhenSummaryPrints fills them from the caller's total when the summary band prints, and the
 * header gets the year before each print.
 */
#include "fees/payments/reports/imp_listvers_dateU.h"

#include "data/text/NumberToWords.h"
#include "data/ui/ListReportLayout.h"
#include "data/ui/ReportHeaders.h"
#include "fees/payments/reports/JournalVersements.h"
#include "fees/payments/reports/ReportColumnGrid.h"
#include "forms/ApplicationTitle.h"
#include "platform/report/ReportContext.h"

namespace {

constexpr double rowHeight = 5.5;

// The enum indexes both the grid entries and the title band's items. Dernier has an empty title in
// the grid because its text is set from listingBanque below.
enum Column { Numero, Matricule, Noms, Classe, Montant, Date, Recu, Dernier };
const ReportColumnGrid grid({{QStringLiteral("N°"), 10},
                             {QStringLiteral("Mat."), 22},
                             {QStringLiteral("Nom(s) et Prénom(s)"), 56},
                             {QStringLiteral("Classe"), 18},
                             {QStringLiteral("Montant"), 26},
                             {QStringLiteral("Date"), 19},
                             {QStringLiteral("N° Reçu"), 17},
                             {QString(), 22}});

} // namespace

Timp_listvers_date::Timp_listvers_date(const QString& annee, const ReportDataSource& rows, bool listingBanque)
{
    QuickRep1.setCaption(QStringLiteral("Journal des versements"));
    QuickRep1.setFont(ReportFont(QStringLiteral("Arial"), 8));
    ReportBand& title = AddListTitleBand(QuickRep1, QString());
    QRLabelTitre = title.findItem(QStringLiteral("TitreQRLabel"));
    QRLabelTitre->setName(QStringLiteral("QRLabelTitre")).setWordWrap().setAutoStretch();

    ReportBand& columns = AddColumnTitles(QuickRep1, grid.columns());
    // The title is fetched by column index, so this depends on the title band holding one item per
    // grid entry in order.
    QRLabelUserBanq = columns.items().at(Dernier);
    QRLabelUserBanq->setName(QStringLiteral("QRLabelUserBanq"))
        .setText(listingBanque ? QStringLiteral("Ref. Banque") : QStringLiteral("Utilisateur"));

    ReportBand& detail = QuickRep1.addDetail(rowHeight, rows).setName(QStringLiteral("QRSubDetail1"));
    const auto cell = [](int column) { return grid.cell(column, 0, rowHeight); };
    detail.addSystemData(cell(Numero), ReportSystemData::DetailNumber)
        .setName(QStringLiteral("QRSysData1")).setFrame(ReportFrameAll).setAlignment(Qt::AlignCenter);
    detail.addField(cell(Matricule), QStringLiteral("mat")).setName(QStringLiteral("QRDBText1")).setFrame(ReportFrameAll);
    detail.addExpression(cell(Noms),
                         [](const ReportContext& c) {
                             return c.text(QStringLiteral("nom")) + QLatin1Char(' ') + c.text(QStringLiteral("pnom"));
                         })
        .setName(QStringLiteral("QRExpr3")).setFrame(ReportFrameAll);
    detail.addField(cell(Classe), QStringLiteral("classe")).setName(QStringLiteral("QRDBText4")).setFrame(ReportFrameAll);
    detail.addField(cell(Montant), QStringLiteral("montant"), QStringLiteral("#,0.00"))
        .setName(QStringLiteral("QRDBText5")).setFrame(ReportFrameAll).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detail.addField(cell(Date), QStringLiteral("date"), QStringLiteral("dd/mm/yyyy"))
        .setName(QStringLiteral("QRDBText6")).setFrame(ReportFrameAll).setAlignment(Qt::AlignCenter);
    detail.addField(cell(Recu), QStringLiteral("numero")).setName(QStringLiteral("QRDBText7")).setFrame(ReportFrameAll);
    // This field must match the title set on QRLabelUserBanq: numero_quitancier for the bank
    // listing and login_utilisateur for the journal.
    detail.addField(cell(Dernier), listingBanque ? QStringLiteral("numero_quitancier") : QStringLiteral("login_utilisateur"))
        .setName(QStringLiteral("QRDBText3")).setFrame(ReportFrameAll);

    // The band is 20 high. It holds the figures at top 3 with a height of 6, and the words below
    // at top 10 with a height of 9. Word wrap is on so long wording stays inside the page width of
    // 190.
    ReportBand& summary = QuickRep1.addSummary(20.0).setName(QStringLiteral("SummaryBand1"));
    QRLabel9 = &summary.addLabel({0, 3, 190, 6}, QString())
                    .setName(QStringLiteral("QRLabel9"))
                    .setFont(ReportFont(QStringLiteral("Arial"), 10).bold());
    QRLabel10 = &summary.addLabel({0, 10, 190, 9}, QString())
                     .setName(QStringLiteral("QRLabel10"))
                     .setFont(ReportFont(QStringLiteral("Arial"), 9).italic())
                     .setWordWrap()
                     .setAlignment(Qt::AlignLeft | Qt::AlignTop);

    AddPrintedOnFooter(QuickRep1, ListFooterText());
    QuickRep1.setBeforePrint([this, annee] { InitReportHeader(QuickRep1, annee); });
}

void Timp_listvers_date::TotalWhenSummaryPrints(std::function<Cents()> total)
{
    // The total is requested each time the summary prints, not when this method is called. A
    // source that adds up amounts while its rows are read therefore gives the full sum. The same
    // cents value is written in figures through TotalText and in words through FromCents.
    QuickRep1.summary()->setBeforePrint([this, total](ReportContext&) {
        const Cents sum = total();
        QRLabel9->setText(JournalVersements::TotalText(sum));
        QRLabel10->setText(NumberToWordsFR(FromCents(sum)));
    });
}
