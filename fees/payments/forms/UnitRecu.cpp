/*
 * Fills and prints the receipt of one stored payment, in French or English. The constructor builds
 * the page layout once and hooks two print-time callbacks, for the column header and for each fee
 * line. ImprimeRecu then reads the year's display switches and the receipt row, and sets the
 * captions, the field texts, the establishment header and the fee lines, in that order. The
 * callbacks rely on state that run leaves behind: displayDetails, m_headerCaptions and the lines'
 * data source. Any failure on the way reaches the caller as one AppError marked as cancelled.
 */
#include "fees/payments/forms/UnitRecu.h"

#include "data/CVFonctions.h"
#include "data/text/NumberToWords.h"
#include "data/ui/ReportHeaders.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCLangue.h"
#include "data/UnitParametres.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentErrors.h"
#include "fees/payments/engine/BalanceQueries.h"
#include "fees/payments/forms/ReceiptLayout.h"
#include "fees/payments/forms/ReceiptLines.h"
#include "fees/payments/engine/ReceiptQueries.h"
#include "platform/report/ReportContext.h"
#include "platform/report/ReportMask.h"
#include "platform/sql/SqlResult.h"

#include <QDate>
#include <QTime>

#include <iterator>
#include <utility>

namespace {

namespace Item = ReceiptLayout::Item;

// Appended by amountText after every printed amount, with two spaces between the figure and the
// currency.
const QString receiptItemsCurrency = QStringLiteral("  F CFA");

// A caption in French and in English.
struct Caption {
    const QString& item;
    const char* french;
    const char* english;
};

// Set on every print by InitForm, whatever the details switch, since these lines always show.
const Caption studentCaptions[] = {
    {Item::NameCaption, "Nom(s) :", "Name :"},
    {Item::SexCaption, "Sexe :", "Gender :"},
    {Item::ClassCaption, "Classe :", "Class :"},
    {Item::BirthDateCaption, "Né(e) le :", "Born on :"},
    {Item::BirthPlaceCaption, "A :", "At :"},
    {Item::MatriculeCaption, "Matricule :", "Registration N° :"},
    {Item::PaymentCaption, "Montant du versement :", "Amount of payment :"},
    {Item::DateCaption, "Date d'encaissement :", "Date of payment :"},
    {Item::TimeCaption, "Heure d'encaissement :", "Time of payment :"},
    {Item::CashierCaption, "Effectué par :", "Done by :"},
};

// Shown only with the fee details.
const Caption detailCaptions[] = {
    {Item::NetCaption, "Net à payer :", "Net to pay :"},
    {Item::ReductionCaption, "Réduction :", "Discount :"},
    {Item::PaidCaption, "Déjà payé :", "Advance :"},
    {Item::BalanceCaption, "Solde :", "Balance :"},
    {Item::OtherFeesCaption, "Autres frais dus :", "Other fees due :"},
};

// The fee columns, in their order on the page.
const Caption columnCaptions[] = {
    {Item::FeeHeader, "Frais", "Fees"},
    {Item::AmountHeader, "Montant", "Amount"},
    {Item::ReductionHeader, "Réduction", "Discount"},
    {Item::PaidHeader, "Déjà versé", "Advance"},
    {Item::PaymentHeader, "Versement", "Payment"},
    {Item::RemainingHeader, "Reste", "Balance"},
};

// In the same order as columnCaptions. DetailBand1BeforePrint sets the frame of all six but the
// text of only the last four.
const QString* lineCells[] = {&Item::FeeCell, &Item::AmountCell, &Item::ReductionCell,
                              &Item::PaidCell, &Item::PaymentCell, &Item::RemainingCell};

// The tables hold UTF-8 literals such as "Né(e)" and "N°", so they are decoded as UTF-8 to keep
// the accents.
QString captionText(const Caption& caption, bool english)
{
    return QString::fromUtf8(english ? caption.english : caption.french);
}

// A switch is on only when the parameter's text is exactly "1". Any other text, such as "0", " 1"
// or "yes", counts as off. defaultValue is passed as the fallback to GetParamValueText.
bool switchedOn(const QString& annee, const QString& nom, const QString& defaultValue)
{
    return TParametre::GetParamValueText(annee, nom, defaultValue) == QLatin1String("1");
}

// A null value gives an empty text, so a missing date prints as nothing. A set date prints as day,
// month and four-digit year, with day and month on two digits.
QString dateText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The callbacks capture this, so the report must not print after the form is gone. The detail band
// starts with no rows until loadLines gives it the receipt's lines.
TFormRecu::TFormRecu(const QString& annee, const QString& login) : m_annee(annee), m_login(login)
{
    QuickRep1.setCaption(QStringLiteral("Reçu de versement"));
    ReceiptLayout::Build(QuickRep1);
    QuickRep1.columnHeader()->setBeforePrint([this](ReportContext&) { ColumnHeaderBand1BeforePrint(); });
    QuickRep1.detail()->setBeforePrint([this](ReportContext& context) { DetailBand1BeforePrint(context); });
    QuickRep1.detail()->setDataSource(ReportDataSource::FromRows({}));
}

TFormRecu::~TFormRecu() = default;

// The order matters: loadReceipt sets English, which the default title and InitForm need.
// TitreRecu must be set before PrintRecu writes it into the title. InitForm reads both switches
// when it places the columns. Errors of either kind are rethrown as an AppError whose message
// starts with PaymentErrors::Cancelled.
void TFormRecu::ImprimeRecu(const QString& Numero_Recu, bool IsDuplicatat)
{
    try {
        displayDetails = switchedOn(m_annee, QStringLiteral("CALVORINE_DISPLAY_DETAILS_ON_RECEIPT"),
                                    QStringLiteral("1"));
        loadReceipt(Numero_Recu, IsDuplicatat);
        displayReductionOnRecy = switchedOn(m_annee, QStringLiteral("CALVORINE_DISPLAY_REDUCTION_ON_RECEIPT"),
                                            QStringLiteral("1"));
        // A stored title replaces the default in both languages. Without one, the receipt's
        // language picks the default title.
        const std::optional<QString> stored = ReceiptQueries::StoredReceiptTitle();
        TitreRecu = stored ? *stored
                           : English ? QStringLiteral("SCHOOL FEES RECEIPT") : QStringLiteral("RECU DE VERSEMENT");
        InitForm();
        PrintRecu();
        fillEstablishmentHeader();
        loadLines();
        QuickRep1.setCaption(TitreRecu + QStringLiteral(" N° ") + NumeroRecu);
    } catch (const AppError& error) {
        throw AppError(PaymentErrors::Cancelled + error.message());
    } catch (const std::exception& error) {
        throw AppError(PaymentErrors::Cancelled + QString::fromLocal8Bit(error.what()));
    }
}

// An unknown number gives an empty result and stops the print with an AppError. The amounts are
// read as doubles and are converted to cents only where figures() and ToCents need them.
void TFormRecu::loadReceipt(const QString& numero, bool isDuplicatat)
{
    const SqlResult row = ReceiptQueries::LoadReceipt(numero);
    if (row.isEmpty())
        throw AppError(QStringLiteral("Une erreur est survenue : Numéro de reçu invalide."));
    NumeroRecu = row.text(QStringLiteral("NUMERO"));
    Matricule = row.text(QStringLiteral("mat"));
    Nom = row.text(QStringLiteral("nom"));
    Prenom = row.text(QStringLiteral("pnom"));
    Sexe = row.text(QStringLiteral("sexe"));
    // What the original printed, kept with it; a receipt written before that
    // was kept prints the class as it is now.
    const QVariant classePrinted = row.value(QStringLiteral("classe_imprimee"));
    // With no stored class text, a class coded 6A with label "Sixième A" prints as "6A -- Sixième
    // A".
    Classe = !classePrinted.isNull()
                 ? classePrinted.toString()
                 : row.text(QStringLiteral("classe")) + QStringLiteral(" -- ") + row.text(QStringLiteral("LIB"));
    DateDeNaissance = dateText(row.value(QStringLiteral("dnais")));
    LieuDenaissance = row.text(QStringLiteral("lnais"));
    NetApayer = row.value(QStringLiteral("net_a_payer")).toDouble();
    Reduction = row.value(QStringLiteral("reduction")).toDouble();
    DejaVerse = row.value(QStringLiteral("montant_deja_verse")).toDouble();
    MontantDuVersement = row.value(QStringLiteral("montant_du_versement")).toDouble();
    Solde = row.value(QStringLiteral("solde")).toDouble();
    SoldeAutresFrais = row.value(QStringLiteral("solde_autres_frais")).toDouble();
    // StudentClass may be null when the code is not found. The language test below checks it and
    // its language before using them.
    StudentClass = TCClasse::FindByCode(row.text(QStringLiteral("classe")));
    const QVariant languePrinted = row.value(QStringLiteral("langue_imprimee"));
    // The stored language wins when it is set. Otherwise the receipt is English only when the
    // class's language code is "EN", and a missing class or language gives French.
    English = !languePrinted.isNull() ? languePrinted.toString() == QLatin1String("EN")
                                      : StudentClass && StudentClass->GetLangue()
                                            && StudentClass->GetLangue()->GetCode() == QLatin1String("EN");
    DateImpression = dateText(row.value(QStringLiteral("date")));
    HeureImpression = row.value(QStringLiteral("heure")).toTime().toString(QStringLiteral("hh:mm"));
    Utilisateur = row.text(QStringLiteral("login_utilisateur"));
    NomUtilisateur = GetUserNameByLogin(Utilisateur);
    NomBanque = row.text(QStringLiteral("nom_banque")).trimmed();
    CompteBanque = row.text(QStringLiteral("numero_compte")).trimmed();
    NumeroQuitancier = row.text(QStringLiteral("numero_quitancier")).trimmed();

    // The circle stays on the page; white, it does not show.
    const bool valid = row.text(QStringLiteral("etat")) == QLatin1String("V");
    // An original has no mark. A duplicate of a receipt whose state is "V" reads "Duplicata", and
    // a duplicate in any other state reads "Annulé".
    MessageDuplicata = !isDuplicatat ? QString() : valid ? QStringLiteral("Duplicata") : QStringLiteral("Annulé");
    item(Item::DuplicateCircle).setColor(isDuplicatat ? Qt::black : Qt::white);
}

void TFormRecu::InitForm()
{
    const bool english = English;
    for (const Caption& caption : studentCaptions)
        item(caption.item).setText(captionText(caption, english));
    item(Item::PrintedOn).setPrefix(english ? QStringLiteral("Print on ") : QStringLiteral("Imprimé le "));

    // The amount in words follows the receipt's language. It is trimmed because the converters may
    // leave surrounding spaces.
    QString words;
    if (english)
        NumberToWordsEN(true, words, MontantDuVersement);
    else
        NumberToWordsFR(words, MontantDuVersement);
    item(Item::PaymentWords).setText(words.trimmed());

    // One entry per column, in columnCaptions order, left empty when details are off.
    // ColumnHeaderBand1BeforePrint reads them by index at print time.
    m_headerCaptions.clear();
    for (const Caption& caption : columnCaptions)
        m_headerCaptions.append(displayDetails ? captionText(caption, english) : QString());
    for (const Caption& caption : detailCaptions)
        item(caption.item).setText(displayDetails ? captionText(caption, english) : QString());
    // Called last, so the layout follows the switches and the other-fees balance that this print
    // has just read.
    HideReductionOnReport();
}

void TFormRecu::HideReductionOnReport()
{
    // Placed every time: the same form may print another receipt afterwards.
    ReceiptLayout::PlaceColumnsAndTotals(QuickRep1, displayReductionOnRecy,
                                         displayDetails && ToCents(SoldeAutresFrais) != 0);
}

// Writes the field texts from the values set by loadReceipt, and the title from TitreRecu.
void TFormRecu::PrintRecu()
{
    const bool english = English;
    item(Item::Title).setText(TitreRecu + QStringLiteral(" N° ") + NumeroRecu);
    item(Item::Matricule).setText(Matricule);
    item(Item::Name).setText((Nom + QLatin1Char(' ') + Prenom).toUpper());
    item(Item::Sex).setText(Sexe);
    item(Item::Class).setText(Classe);
    item(Item::BirthDate).setText(DateDeNaissance);
    item(Item::BirthPlace).setText(LieuDenaissance);
    item(Item::Payment).setText(amountText(MontantDuVersement));
    item(Item::Date).setText(DateImpression);
    item(Item::Time).setText(HeureImpression);
    // The cashier is printed as the login followed by that user's name.
    item(Item::Cashier).setText(Utilisateur + QLatin1Char(' ') + NomUtilisateur);
    item(Item::BankNote).setText(bankText(english));
    item(Item::DuplicateMark).setText(MessageDuplicata);
    // The matricule before the name: a name too long for the line is cut
    // at its end, and the pupil is still told.
    item(Item::Continuation)
        .setText((english ? QStringLiteral("Receipt N° %1 (continued) : %2 - %3")
                          : QStringLiteral("Reçu N° %1 (suite) : %2 - %3"))
                     .arg(NumeroRecu, Matricule, (Nom + QLatin1Char(' ') + Prenom).toUpper()));

    if (displayDetails) {
        // The printed net comes from ReceiptLines::PrintedNet and depends on whether the reduction
        // is shown. It is not NetApayer as stored.
        item(Item::Net).setText(amountText(FromCents(ReceiptLines::PrintedNet(figures(), displayReductionOnRecy))));
        item(Item::Reduction).setText(amountText(Reduction));
        item(Item::Paid).setText(amountText(DejaVerse));
        // Net less reduction and payments, over the receipt's fees; what is
        // due on the fees the cashier may not collect is told under it, so that
        // a parent never reads that he owes nothing while another fee is due.
        item(Item::Balance).setText(amountText(Solde));
        item(Item::OtherFees).setText(amountText(SoldeAutresFrais));
        const QString motifs = MotifReduction.trimmed();
        item(Item::Reasons).setText(motifs.isEmpty() ? QString() : QStringLiteral("--> ") + motifs);
    } else {
        // Cleared rather than left alone, so that a form reused for another receipt does not show
        // the previous figures.
        for (const QString* name :
             {&Item::Net, &Item::Reduction, &Item::Paid, &Item::Balance, &Item::OtherFees, &Item::Reasons})
            item(*name).setText(QString());
    }

    QString message;
    // The parent message is off unless switched on. Its text is taken in the receipt's language,
    // and a blank text prints no line at all.
    if (switchedOn(m_annee, QStringLiteral("CALVORINE_DISPLAY_MESSAGE_ON_RECEIPT"), QStringLiteral("0"))) {
        const QString text = TParametre::GetParamValueText(
            m_annee,
            english ? QStringLiteral("CALVORINE_RECEIPT_PARENT_MESSAGE_EN")
                    : QStringLiteral("CALVORINE_RECEIPT_PARENT_MESSAGE_FR"),
            QString());
        if (!text.trimmed().isEmpty())
            message = (english ? QStringLiteral("Remark: ") : QStringLiteral("NB : ")) + text;
    }
    item(Item::ParentsMessage).setText(message);

    QString details;
    // The balance details are off unless switched on. The prefix is added only when
    // getDetailSoldeEleve returns some text.
    if (switchedOn(m_annee, QStringLiteral("CALVORINE_DISPLAY_DETAIL_BALANCE_PAYEMENT_ON_RECEIPT"),
                   QStringLiteral("0"))) {
        details = getDetailSoldeEleve(Matricule, m_login);
        if (!details.isEmpty())
            details = (english ? QStringLiteral("Balance details: ") : QStringLiteral("Détails solde : ")) + details;
    }
    item(Item::BalanceDetails).setText(details);
}

QString TFormRecu::bankText(bool english) const
{
    // Cash taken at the school's own desk records its receipt's number as its slip: nothing to add.
    if (NomBanque.isEmpty() || NumeroQuitancier.isEmpty() || NumeroQuitancier == NumeroRecu)
        return {};
    // For example, a bank and account give "Banque : <bank> (compte <account>), bordereau n°
    // <slip>". Without an account, the part in brackets is left out.
    QString text = (english ? QStringLiteral("Bank: ") : QStringLiteral("Banque : ")) + NomBanque;
    if (!CompteBanque.isEmpty())
        text += (english ? QStringLiteral(" (account %1)") : QStringLiteral(" (compte %1)")).arg(CompteBanque);
    // A no-break space after "n°": a note wrapped at its end keeps the word with its number.
    return text + (english ? QStringLiteral(", slip No\u00a0%1") : QStringLiteral(", bordereau n°\u00a0%1"))
                      .arg(NumeroQuitancier);
}

void TFormRecu::fillEstablishmentHeader()
{
    // Without an identity row the French name stays empty rather than keep a
    // previous text.
    item(Item::NameFr).setText(QString());
    InitDocumentsHeader(false, &item(Item::Logo), &item(Item::NameFr), &item(Item::NameEn), &item(Item::MottoFr),
                        &item(Item::MottoEn), &item(Item::AddressFr), &item(Item::AddressEn), &item(Item::YearFr),
                        &item(Item::YearEn), m_annee);
}

// The four amounts in cents, in the order net, reduction, already paid and this payment, as
// ReceiptLines expects.
ReceiptLines::Figures TFormRecu::figures() const
{
    return {ToCents(NetApayer), ToCents(Reduction), ToCents(DejaVerse), ToCents(MontantDuVersement)};
}

void TFormRecu::loadLines()
{
    // Emptied first, so a print without details, or a print after another receipt, starts with no
    // leftover lines.
    m_lines.clear();
    if (displayDetails) {
        const QString otherFees = English ? QStringLiteral("Fees outside this payment")
                                              : QStringLiteral("Frais hors de ce versement");
        // The label is passed in the receipt's language, so the line that ReceiptLines may add
        // reads in the same language as the page.
        m_lines = ReceiptLines::Printed(ReceiptQueries::LoadReceiptLines(NumeroRecu, Matricule), figures(),
                                        displayReductionOnRecy, otherFees);
    }
    // The data source is replaced on every print. FitLines then sizes the page for the number of
    // lines, which is zero without details.
    QuickRep1.detail()->setDataSource(ReportDataSource::FromRows(m_lines));
    ReceiptLayout::FitLines(QuickRep1, int(m_lines.size()));
}

void TFormRecu::ColumnHeaderBand1BeforePrint()
{
    // QList::value gives an empty text for an index it lacks, so a column without a stored caption
    // prints blank.
    for (int column = 0; column < int(std::size(columnCaptions)); ++column) {
        item(columnCaptions[column].item)
            .setText(m_headerCaptions.value(column))
            .setFrame(displayDetails ? ReportFrameAll : ReportFrameNone);
    }
}

void TFormRecu::DetailBand1BeforePrint(ReportContext& context)
{
    for (const QString* name : lineCells)
        item(*name).setFrame(displayDetails ? ReportFrameAll : ReportFrameNone);
    // Without details, the four figure cells are blanked and the callback returns before it reads
    // the current record.
    if (!displayDetails) {
        for (const QString* name : {&Item::ReductionCell, &Item::PaidCell, &Item::PaymentCell, &Item::RemainingCell})
            item(*name).setText(QString());
        return;
    }
    // What was paid before this receipt is as written with it: receipts made
    // since, or its own cancellation, leave a copy as the original read.
    const ReportRecord& line = context.record();
    // Pairs each figure cell with the line's field it prints. Every value goes through amountText,
    // so a missing field prints as 0.00.
    const std::pair<const QString&, const QString&> cells[] = {{Item::ReductionCell, ReceiptLines::Reduction},
                                                               {Item::PaidCell, ReceiptLines::PaidBefore},
                                                               {Item::PaymentCell, ReceiptLines::Payment},
                                                               {Item::RemainingCell, ReceiptLines::Remaining}};
    for (const auto& [cell, figure] : cells)
        item(cell).setText(amountText(line.value(figure).toDouble()));
}

// Looks the item up by name in the layout. It returns a reference that can be changed, even from
// const methods such as bankText's callers.
ReportItem& TFormRecu::item(const QString& name) const
{
    return ReceiptLayout::Find(QuickRep1, name);
}

// Two decimals with the mask's thousands grouping, then the currency. For example, 12500 gives
// "12,500.00  F CFA" under the usual separators.
QString TFormRecu::amountText(double amount)
{
    return ReportMask::FormatNumber(amount, QStringLiteral("#,##0.00")) + receiptItemsCurrency;
}
