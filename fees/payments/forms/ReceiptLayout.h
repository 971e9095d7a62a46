#pragma once

#include <QString>

class Report;
class ReportItem;

// The bands and named items of a payment receipt on an A5 landscape page:
// the bilingual establishment header with the logo between its two blocks,
// the title and the duplicate mark in its circle, the student block, the fee
// columns, the summary (totals on the left, date, time and cashier on the
// right, then the balance details and the parents' message) and the printing
// date; on every page after the first, a line naming the receipt, the pupil
// and the page. Texts are left empty: the receipt fills them.
namespace ReceiptLayout {

// Names of the items the receipt fills.
namespace Item {
inline const QString NameFr = QStringLiteral("QRLabelNomEtablissementFrancais");
inline const QString NameEn = QStringLiteral("QRLabelNomEtablissementAnglais");
inline const QString MottoFr = QStringLiteral("QRLabelDeviseFrancais");
inline const QString MottoEn = QStringLiteral("QRLabelDeviseAnglais");
inline const QString AddressFr = QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais");
inline const QString AddressEn = QStringLiteral("QRLabelBoitePostaleTelephoneVilleAnglais");
inline const QString YearFr = QStringLiteral("QRLabelAnneeScolaireFrancais");
inline const QString YearEn = QStringLiteral("QRLabelAnneeScolaireAnglais");
inline const QString Logo = QStringLiteral("LogoQRImage");
inline const QString Title = QStringLiteral("QRLabelTitreRecu");
inline const QString DuplicateCircle = QStringLiteral("QRShapeDuplicata");
inline const QString DuplicateMark = QStringLiteral("QRLabelDuplicata");

inline const QString NameCaption = QStringLiteral("QRLabelCaptionNom");
inline const QString Name = QStringLiteral("QRLabelNom");
inline const QString SexCaption = QStringLiteral("QRLabelCaptionSexe");
inline const QString Sex = QStringLiteral("QRLabelSexe");
inline const QString MatriculeCaption = QStringLiteral("QRLabelCaptionMatricule");
inline const QString Matricule = QStringLiteral("QRLabelMatricule");
inline const QString ClassCaption = QStringLiteral("QRLabelCaptionClasse");
inline const QString Class = QStringLiteral("QRLabelClasse");
inline const QString BirthDateCaption = QStringLiteral("QRLabelCaptionDateNaissance");
inline const QString BirthDate = QStringLiteral("QRLabelDateNaissance");
inline const QString BirthPlaceCaption = QStringLiteral("QRLabelCaptionLieuNaissance");
inline const QString BirthPlace = QStringLiteral("QRLabelLieuNaissance");

// Fee columns: header caption and cell of the line.
inline const QString FeeHeader = QStringLiteral("QRLabelEnteteFrais");
inline const QString AmountHeader = QStringLiteral("QRLabelEnteteMontant");
inline const QString ReductionHeader = QStringLiteral("QRLabelEnteteReduction");
inline const QString PaidHeader = QStringLiteral("QRLabelEnteteDejaVerse");
inline const QString PaymentHeader = QStringLiteral("QRLabelEnteteVersement");
inline const QString RemainingHeader = QStringLiteral("QRLabelEnteteReste");
inline const QString FeeCell = QStringLiteral("QRDBTextLibelle");
inline const QString AmountCell = QStringLiteral("QRExprMontant");
inline const QString ReductionCell = QStringLiteral("QRLabelLigneReduction");
inline const QString PaidCell = QStringLiteral("QRLabelLigneDejaVerse");
inline const QString PaymentCell = QStringLiteral("QRLabelLigneVersement");
inline const QString RemainingCell = QStringLiteral("QRLabelLigneReste");

inline const QString NetCaption = QStringLiteral("QRLabelCaptionNetAPayer");
inline const QString Net = QStringLiteral("QRLabelNetAPayer");
inline const QString ReductionCaption = QStringLiteral("QRLabelCaptionReduction");
inline const QString Reduction = QStringLiteral("QRLabelReduction");
inline const QString Reasons = QStringLiteral("QRLabelMotifReduction");
inline const QString PaidCaption = QStringLiteral("QRLabelCaptionDejaVerse");
inline const QString Paid = QStringLiteral("QRLabelDejaVerse");
inline const QString PaymentCaption = QStringLiteral("QRLabelCaptionMontant");
inline const QString Payment = QStringLiteral("QRLabelMontant");
inline const QString PaymentWords = QStringLiteral("QRLabelMontantEnLettres");
inline const QString BalanceCaption = QStringLiteral("QRLabelCaptionSolde");
inline const QString Balance = QStringLiteral("QRLabelSolde");
inline const QString OtherFeesCaption = QStringLiteral("QRLabelCaptionSoldeAutresFrais");
inline const QString OtherFees = QStringLiteral("QRLabelSoldeAutresFrais");
inline const QString DateCaption = QStringLiteral("QRLabelCaptionDate");
inline const QString Date = QStringLiteral("QRLabelDate");
inline const QString TimeCaption = QStringLiteral("QRLabelCaptionHeure");
inline const QString Time = QStringLiteral("QRLabelHeure");
inline const QString CashierCaption = QStringLiteral("QRLabelCaptionCaissier");
inline const QString Cashier = QStringLiteral("QRLabelCaissier");
// The bank and slip of a payment made through a bank, as the payment recorded them.
inline const QString BankNote = QStringLiteral("QRLabelBanque");
inline const QString BalanceDetails = QStringLiteral("QRLabelDetailSolde");
inline const QString ParentsMessage = QStringLiteral("QRLabelMessageParents");
inline const QString PrintedOn = QStringLiteral("QRSysDataImpression");
// At the top of every page after the first: the receipt, the pupil, the page.
inline const QString Continuation = QStringLiteral("QRLabelSuiteRecu");
inline const QString ContinuationPage = QStringLiteral("QRSysDataPageSuite");
} // namespace Item

// Band names.
inline const QString TitleBand = QStringLiteral("TitleBand1");
inline const QString ContinuationBand = QStringLiteral("PageHeaderBand1");
inline const QString ColumnHeaderBand = QStringLiteral("ColumnHeaderBand1");
inline const QString DetailBand = QStringLiteral("DetailBand1");
inline const QString SummaryBand = QStringLiteral("SummaryBand1");
inline const QString ChildBand = QStringLiteral("ChildBand1");

// Page set-up, fonts and every band and item, at their places with the
// reduction shown.
void Build(Report& report);

// Puts the fee columns and the summary lines at their places: all of them
// with the reduction shown; without it the reduction column, line and reasons
// are hidden, the reduction column's width goes half to the fee column and
// half to the payment column, the summary lines below the reduction move up
// one line each and the amount in words takes the reasons' place. The line of
// what is owed on the other fees, under the balance, only when shown; the
// notes below the totals move down to make room for it. Can be called again
// with the other choices.
void PlaceColumnsAndTotals(Report& report, bool showReduction, bool showOtherFees = false);

// Makes room for that many fee lines: the usual layout while they fit one
// page; beyond, the amount in words keeps only its text's height, the
// balance details and the parents' message close up under it and the totals
// (an empty one takes no room), and the lines share all the rest of the page
// down to its bottom margin, in the largest font in which they fit. Lines
// that would be set under the readable floor continue on further pages
// instead (the column titles on each, the totals on the last), as tall as
// they can be on as few pages. Call it once the texts of the amount and the
// notes are set; it can be called again for another receipt.
void FitLines(Report& report, int lineCount);

// The item of that name (the layout always has it).
ReportItem& Find(const Report& report, const QString& name);

} // namespace ReceiptLayout
