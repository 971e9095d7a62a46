#include "data/writes/SaveCall.h"
#include "fees/payments/PaymentFixture.h"
#include "data/entities/UniteCBanque.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/forms/ReceiptLayout.h"
#include "fees/payments/forms/ReceiptPrint.h"
#include "fees/payments/forms/UnitRecu.h"
#include "platform/report/ReportComposite.h"
#include "platform/report/ReportTextLayout.h"
#include "support/BitmapBytes.h"
#include "support/PrintedTextFit.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextLayout>

namespace {

namespace Item = ReceiptLayout::Item;

// Inscription (10000, one instalment) and Pension (45000: 20000 + 25000, with
// a reduction of 5000 for the student). Receipt 00001/12 pays 5000 of the
// inscription; receipt 00002/12 pays 30000: the other 5000 of the
// inscription and 25000 of the pension.
class ReceiptTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        year("INSERT INTO configuration (nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, ville) "
             "VALUES ('LYCEE DE NORDVILLE', 'NORDVILLE HIGH SCHOOL', 'Travail', 'Work', '12', '555', 'Nordville')");
        inscription = addFee("Inscription", "10000", 1, {"10000"});
        pension = addFee("Pension", "45000", 2, {"20000", "25000"});
        addStudent("E001", "Abena");
        year("UPDATE eleve SET sexe = 'M', dnais = '2000-05-12', lnais = 'Nordville' WHERE mat = 'E001'");
        owe("E001", inscription);
        owe("E001", pension, {"20000", "20000"});
        first = pay(request("E001", 5000, ids({inscription}))).numero;
        second = pay(request("E001", 30000, ids({inscription, pension}))).numero;
    }

    void parameter(const QString& nom, const QString& valeur)
    {
        year("INSERT INTO parametres (nom, valeur_text, type_param) VALUES (?, ?, 'CH') "
             "ON DUPLICATE KEY UPDATE valeur_text = VALUES(valeur_text)",
             {nom, valeur});
    }

    // The class's language, as the receipts already written kept it: they
    // print in it, as those written from now on.
    void classLanguage(const QString& code)
    {
        year("INSERT INTO langue (code, libelle) VALUES (?, ?)", {code, code});
        year("UPDATE classe SET id_langue = (SELECT id FROM langue WHERE code = ?) WHERE code = '6EA'", {code});
        year("UPDATE recu SET langue_imprimee = ?", {code});
    }

    // The only page of a prepared receipt.
    ReportPage page(TFormRecu& recu, const QString& numero, bool duplicata = false)
    {
        recu.ImprimeRecu(numero, duplicata);
        const ReportDocument document = recu.QuickRep1.prepare();
        EXPECT_EQ(document.pageCount(), 1);
        return document.pages.value(0);
    }
    ReportPage page(const QString& numero, bool duplicata = false)
    {
        TFormRecu recu(Year, Cashier);
        return page(recu, numero, duplicata);
    }

    static QString text(const ReportPage& page, const QString& name)
    {
        const ReportPrintedItem* item = page.item(name);
        return item ? item->text : QStringLiteral("<absent>");
    }

    // Each fee line as "cell|cell|...", in the order printed.
    static QStringList feeLines(const ReportPage& page)
    {
        const QStringList cells = page.textsOfBand(ReceiptLayout::DetailBand);
        const int lineCount = int(page.itemsNamed(Item::FeeCell).size());
        QStringList lines;
        for (int line = 0; line < lineCount; ++line)
            lines.append(cells.mid(line * cells.size() / lineCount, cells.size() / lineCount).join('|'));
        return lines;
    }

    // Texts and pictures that overlap one another or do not fit their box.
    static QStringList layoutFaults(const ReportPage& page)
    {
        QList<ReportPrintedItem> shown;
        for (const ReportPrintedItem& item : page.items) {
            if ((item.isText() && !item.text.isEmpty()) || !item.image.isNull())
                shown.append(item);
        }
        QStringList faults;
        for (const ReportPrintedItem& item : shown) {
            if (!item.isText())
                continue;
            ReportItemStyle wrapped = item.style;
            wrapped.wordWrap = true;
            if (ReportTextLayout::HeightMm(item.text, wrapped, item.rect.width()) > item.rect.height() + 0.05)
                faults.append(item.name + " does not fit: " + item.text);
        }
        for (int i = 0; i < shown.size(); ++i) {
            for (int j = i + 1; j < shown.size(); ++j) {
                const QRectF common = shown[i].rect.intersected(shown[j].rect);
                if (common.width() > 0.01 && common.height() > 0.01)
                    faults.append(shown[i].name + " overlaps " + shown[j].name);
            }
        }
        return faults;
    }

    // Amounts as the receipt prints them ("1 000,00  F CFA"), in cents.
    static qint64 cents(const QString& printed)
    {
        QString digits = printed;
        digits.remove(QStringLiteral("F CFA")).remove(QRegularExpression("\\s")).replace(',', '.');
        return qRound64(digits.toDouble() * 100);
    }

    // The fee lines of one receipt, over its pages in order: all of them, at
    // the readable floor or larger, the column titles on each page, the
    // totals once on the last; what the lines pay adds up to the payment.
    static void expectLinesOverPages(const QList<ReportPage>& pages, int lineCount)
    {
        int lines = 0;
        qint64 paid = 0;
        for (const ReportPage& page : pages) {
            EXPECT_FALSE(page.itemsNamed(Item::FeeHeader).isEmpty());
            for (const ReportPrintedItem& cell : page.itemsNamed(Item::FeeCell)) {
                ++lines;
                EXPECT_GE(cell.style.font.pointSize(), 6.0);
            }
            for (const ReportPrintedItem& cell : page.itemsNamed(Item::PaymentCell))
                paid += cents(cell.text);
        }
        EXPECT_EQ(lines, lineCount);
        for (int p = 0; p + 1 < pages.size(); ++p)
            EXPECT_EQ(pages[p].item(Item::Payment), nullptr);
        const ReportPrintedItem* payment = pages.last().item(Item::Payment);
        ASSERT_NE(payment, nullptr);
        EXPECT_EQ(paid, cents(payment->text));
        EXPECT_NE(pages.last().item(Item::PrintedOn), nullptr);
    }

    Fee inscription, pension;
    QString first, second;
};

TEST_F(ReceiptTest, FrenchReceiptShowsTheStudentTheFeeLinesAndTheTotals)
{
    year("UPDATE configuration SET logo = ?", {bmpBytes(8, 8, Qt::blue)});
    const ReportPage receipt = page(second);
    const SqlResult recorded = year("SELECT date, heure FROM recu WHERE numero = ?", {second});
    EXPECT_EQ(receipt.sizeMm, QSizeF(210, 148));
    const QList<std::pair<QString, QString>> expected = {
        {Item::NameFr, "LYCEE DE NORDVILLE"},
        {Item::NameEn, "NORDVILLE HIGH SCHOOL"},
        {Item::MottoFr, "Travail"},
        {Item::MottoEn, "Work"},
        {Item::AddressFr, "B.P. 12 Tél. 555 Nordville"},
        {Item::AddressEn, "P.O. Box 12 Phone 555 Nordville"},
        {Item::YearFr, "Année scolaire: 2011/2012"},
        {Item::YearEn, "Academic year: 2011/2012"},
        {Item::Title, "RECU DE VERSEMENT N° 00002/12"},
        {Item::Name, "ABENA JEAN"},
        {Item::Sex, "M"},
        {Item::Matricule, "E001"},
        {Item::BirthDate, "12/05/2000"},
        {Item::BirthPlace, "Nordville"},
        {Item::Class, "6EA -- 6EA lib"},
        {Item::Net, "55 000,00  F CFA"},
        {Item::Reduction, "5 000,00  F CFA"},
        {Item::Paid, "5 000,00  F CFA"},
        {Item::Payment, "30 000,00  F CFA"},
        {Item::Balance, "15 000,00  F CFA"},
        {Item::Date, recorded.value("date").toDate().toString("dd/MM/yyyy")},
        {Item::Time, recorded.value("heure").toTime().toString("hh:mm")},
        {Item::Cashier, "caisse1 Caissier Un"},
        {Item::DuplicateMark, ""},
        {Item::BalanceDetails, ""},
        {Item::ParentsMessage, ""},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(text(receipt, name), value) << name.toStdString();
    EXPECT_TRUE(text(receipt, Item::PrintedOn).startsWith("Imprimé le "));
    const ReportPrintedItem* logo = receipt.item(Item::Logo);
    ASSERT_TRUE(logo && !logo->image.isNull());
    EXPECT_EQ(logo->image.pixelColor(1, 1), QColor(Qt::blue));
    // Catalogue amount, reduction, already paid by the other receipts, this
    // payment, what remains.
    EXPECT_EQ(feeLines(receipt),
              QStringList({"Inscription|10 000,00 F CFA|0,00  F CFA|5 000,00  F CFA|5 000,00  F CFA|0,00  F CFA",
                           "Pension|45 000,00 F CFA|5 000,00  F CFA|0,00  F CFA|25 000,00  F CFA|15 000,00  F CFA"}));
}

TEST_F(ReceiptTest, ClassLanguageChoosesCaptionsTitleAndWordsAndAStoredTitleReplacesBoth)
{
    const struct {
        QString langue;
        QString titreRecu;  // parametre_etat.titre_recu; NULL when empty
        QString title, nameCaption, matriculeCaption, paymentCaption, dateCaption, cashierCaption, netCaption,
            feeHeader, words, printedOn;
    } cases[] = {
        {"FR", "", "RECU DE VERSEMENT N° 00002/12", "Nom(s) :", "Matricule :", "Montant du versement :",
         "Date d'encaissement :", "Effectué par :", "Net à payer :", "Frais", "TRENTE MILLE Francs CFA",
         "Imprimé le "},
        {"EN", "", "SCHOOL FEES RECEIPT N° 00002/12", "Name :", "Registration N° :", "Amount of payment :",
         "Date of payment :", "Done by :", "Net to pay :", "Fees", "THIRTY THOUSAND Franc CFA.", "Print on "},
        {"FR", "QUITTANCE", "QUITTANCE N° 00002/12", "Nom(s) :", "Matricule :", "Montant du versement :",
         "Date d'encaissement :", "Effectué par :", "Net à payer :", "Frais", "TRENTE MILLE Francs CFA",
         "Imprimé le "},
        {"EN", "QUITTANCE", "QUITTANCE N° 00002/12", "Name :", "Registration N° :", "Amount of payment :",
         "Date of payment :", "Done by :", "Net to pay :", "Fees", "THIRTY THOUSAND Franc CFA.", "Print on "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.langue + " " + c.titreRecu).toStdString());
        year("DELETE FROM langue");
        year("DELETE FROM parametre_etat");
        classLanguage(c.langue);
        if (!c.titreRecu.isEmpty())
            year("INSERT INTO parametre_etat (titre_recu) VALUES (?)", {c.titreRecu});
        const ReportPage receipt = page(second);
        EXPECT_EQ(text(receipt, Item::Title), c.title);
        EXPECT_EQ(text(receipt, Item::NameCaption), c.nameCaption);
        EXPECT_EQ(text(receipt, Item::MatriculeCaption), c.matriculeCaption);
        EXPECT_EQ(text(receipt, Item::PaymentCaption), c.paymentCaption);
        EXPECT_EQ(text(receipt, Item::DateCaption), c.dateCaption);
        EXPECT_EQ(text(receipt, Item::CashierCaption), c.cashierCaption);
        EXPECT_EQ(text(receipt, Item::NetCaption), c.netCaption);
        EXPECT_EQ(text(receipt, Item::FeeHeader), c.feeHeader);
        EXPECT_EQ(text(receipt, Item::Payment), "30 000,00  F CFA");
        EXPECT_EQ(text(receipt, Item::PaymentWords), c.words);
        EXPECT_EQ(text(receipt, Item::Cashier), "caisse1 Caissier Un");
        EXPECT_TRUE(text(receipt, Item::PrintedOn).startsWith(c.printedOn));
        EXPECT_EQ(layoutFaults(receipt), QStringList());
    }
}

TEST_F(ReceiptTest, ReductionColumnAndLineFollowTheSwitchAndTheOtherColumnsCloseUp)
{
    struct Place {
        double left, width;
    };
    const struct {
        QString valeur;  // CALVORINE_DISPLAY_REDUCTION_ON_RECEIPT; absent when empty
        bool shown;
        Place fee, amount, paid, payment, remaining;
    } cases[] = {
        {"", true, {0, 54}, {54, 28}, {110, 28}, {138, 28}, {166, 28}},
        {"0", false, {0, 68}, {68, 28}, {96, 28}, {124, 42}, {166, 28}},
        {"1", true, {0, 54}, {54, 28}, {110, 28}, {138, 28}, {166, 28}},
    };
    // One form for every case: a receipt prepared again is laid out again.
    TFormRecu recu(Year, Cashier);
    recu.MotifReduction = "  Orphelin  ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valeur.toStdString());
        if (c.valeur.isEmpty())
            year("DELETE FROM parametres WHERE nom = 'CALVORINE_DISPLAY_REDUCTION_ON_RECEIPT'");
        else
            parameter("CALVORINE_DISPLAY_REDUCTION_ON_RECEIPT", c.valeur);
        const ReportPage receipt = page(recu, second);
        for (const QString& name : {Item::ReductionHeader, Item::ReductionCell, Item::ReductionCaption,
                                    Item::Reduction, Item::Reasons})
            EXPECT_EQ(receipt.item(name) != nullptr, c.shown) << name.toStdString();
        if (c.shown) {
            EXPECT_EQ(text(receipt, Item::Reasons), "--> Orphelin");
        }
        const std::pair<QString, Place> columns[] = {{Item::FeeCell, c.fee},
                                                     {Item::AmountCell, c.amount},
                                                     {Item::PaidCell, c.paid},
                                                     {Item::PaymentCell, c.payment},
                                                     {Item::RemainingCell, c.remaining}};
        const double pageLeft = receipt.item(Item::FeeCell)->rect.left();
        for (const auto& [name, place] : columns) {
            const QRectF cell = receipt.item(name)->rect;
            EXPECT_NEAR(cell.left() - pageLeft, place.left, 0.01) << name.toStdString();
            EXPECT_NEAR(cell.width(), place.width, 0.01) << name.toStdString();
        }
        // Without the reduction line the lines below it move up one line each.
        const double line = receipt.item(Item::Payment)->rect.top() - receipt.item(Item::Paid)->rect.top();
        const double netTop = receipt.item(Item::Net)->rect.top();
        EXPECT_NEAR(receipt.item(Item::Paid)->rect.top() - netTop, c.shown ? 2 * line : line, 0.01);
        EXPECT_NEAR(receipt.item(Item::Balance)->rect.top() - netTop, c.shown ? 4 * line : 3 * line, 0.01);
        const QRectF payment = receipt.item(Item::Payment)->rect;
        const double wordsTop = receipt.item(Item::PaymentWords)->rect.top();
        EXPECT_TRUE(wordsTop >= payment.top() && wordsTop < payment.bottom()) << wordsTop;
        EXPECT_EQ(layoutFaults(receipt), QStringList());
    }
}

// A name of 88 characters wrapped to three lines in a box of two, and the
// student's names were cut: names, first names, place of birth and the
// school's names at their columns' full length print whole in their boxes.
TEST_F(ReceiptTest, LongNamesAndLargeAmountsStayInTheirBoxes)
{
    const FullLengthTexts full;
    year("UPDATE personne SET nom = ?, pnom = ? WHERE mat = 'E001'", {full.surname, full.firstNames});
    year("UPDATE eleve SET lnais = ? WHERE mat = 'E001'", {full.birthPlace});
    year("UPDATE configuration SET nom_fr = ?, nom_en = ?", {full.schoolFr, full.schoolEn});
    year("UPDATE classe SET lib = 'Sixième année A bilingue' WHERE code = '6EA'");
    year("UPDATE utilisateur SET nom = 'Caissier Principal' WHERE login = ?", {Cashier});
    const Fee cantine = addFee("Cantine et transport scolaire", "1777777.77", 3, {"1777777.77"});
    owe("E001", cantine);
    const QString big = pay(request("E001", 1777777.77, ids({cantine}))).numero;
    for (const QString langue : {"FR", "EN"}) {
        year("DELETE FROM langue");
        classLanguage(langue);
        for (const QString reduction : {"1", "0"}) {
            SCOPED_TRACE((langue + reduction).toStdString());
            parameter("CALVORINE_DISPLAY_REDUCTION_ON_RECEIPT", reduction);
            TFormRecu recu(Year, Cashier);
            recu.MotifReduction = "Enfant du personnel, orphelin";
            const ReportPage receipt = page(recu, big, true);
            EXPECT_EQ(layoutFaults(receipt), QStringList());
            EXPECT_EQ(TextsOutOfTheirBoxes(receipt), QStringList());
            EXPECT_EQ(text(receipt, Item::Name), (full.surname + ' ' + full.firstNames).toUpper());
            EXPECT_EQ(text(receipt, Item::BirthPlace), full.birthPlace);
            EXPECT_EQ(text(receipt, Item::NameFr), full.schoolFr);
            EXPECT_EQ(text(receipt, Item::NameEn), full.schoolEn);
        }
    }
}

// Seven fee lines or more sent the totals, the words, the date and the
// cashier to a second sheet.
TEST_F(ReceiptTest, TwelveFeeLinesPrintOnOnePageAloneAndTwoPerSheetInBothLanguages)
{
    QList<Fee> fees = {pension};
    for (int fee = 3; fee <= 13; ++fee) {
        fees.append(addFee(QStringLiteral("Frais annexe %1").arg(fee), "1000", fee, {"1000"}));
        owe("E001", fees.last());
    }
    const QString twelve = pay(request("E001", 15000 + 11 * 1000, ids(fees))).numero;
    ASSERT_EQ(year("SELECT COUNT(*) AS n FROM recu_frais WHERE numero_recu = ?", {twelve}).value("n").toInt(), 12);
    parameter("CALVORINE_DISPLAY_MESSAGE_ON_RECEIPT", "1");
    parameter("CALVORINE_RECEIPT_PARENT_MESSAGE_FR", "Payez avant le 15.");
    parameter("CALVORINE_RECEIPT_PARENT_MESSAGE_EN", "Pay before the 15th.");
    for (const QString langue : {"FR", "EN"}) {
        year("DELETE FROM langue");
        classLanguage(langue);
        for (const QString perSheet : {"0", "1"}) {
            SCOPED_TRACE((langue + perSheet).toStdString());
            parameter(PaymentEntryRules::ParamDeuxRecusParA4, perSheet);
            ReceiptPrint print(Year, Cashier);
            const ReportDocument document = print.Prepare(twelve, true).prepare();
            ASSERT_EQ(document.pageCount(), 1);
            const ReportPage& sheet = document.pages[0];
            const int copies = perSheet == "1" ? 2 : 1;
            EXPECT_EQ(sheet.itemsNamed(Item::FeeCell).size(), 12 * copies);
            for (const QString& name : {Item::Balance, Item::PaymentWords, Item::Date, Item::Cashier, Item::PrintedOn,
                                        Item::ParentsMessage}) {
                const QList<ReportPrintedItem> items = sheet.itemsNamed(name);
                ASSERT_EQ(items.size(), copies) << name.toStdString();
                EXPECT_FALSE(items[0].text.isEmpty()) << name.toStdString();
                // Each copy stays within its own half of the sheet.
                EXPECT_LE(items.last().rect.bottom(), copies * 148.0) << name.toStdString();
            }
            if (copies == 1) {
                EXPECT_EQ(layoutFaults(sheet), QStringList());
            }
        }
    }
}

// A payment made through a bank: its receipt names the bank, its account and
// the slip the payment recorded, on a line of its own that keeps the page
// whole (twelve fee lines and the parents' message, in both languages); a
// payment in cash has no such line.
TEST_F(ReceiptTest, ABankPaymentsReceiptNamesTheBankAndTheSlip)
{
    // Cash at the school's own desk first: its slip is the receipt's own number.
    addBank(1, "Caisse");
    const QString cash = pay(request("E001", 1000, ids({pension}))).numero;
    addBank(2, "BANQUE ATLANTIQUE");
    year("UPDATE banque SET numero_compte = '0012 3456' WHERE id = 2");
    const TCBanque atlantique(2, "BANQUE ATLANTIQUE");
    QList<Fee> fees = {pension};
    for (int fee = 3; fee <= 13; ++fee) {
        fees.append(addFee(QStringLiteral("Frais annexe %1").arg(fee), "1000", fee, {"1000"}));
        owe("E001", fees.last());
    }
    PaymentRequest throughBank = request("E001", 14000 + 11 * 1000, ids(fees));
    throughBank.banque = &atlantique;
    throughBank.referenceBanque = "BD-2024-77";
    const QString numero = pay(throughBank).numero;
    parameter("CALVORINE_DISPLAY_MESSAGE_ON_RECEIPT", "1");
    parameter("CALVORINE_RECEIPT_PARENT_MESSAGE_FR", "Payez avant le 15.");
    parameter("CALVORINE_RECEIPT_PARENT_MESSAGE_EN", "Pay before the 15th.");
    const struct {
        const char* langue;
        const char* told;
    } cases[] = {{"FR", "Banque : BANQUE ATLANTIQUE (compte 0012 3456), bordereau n°\u00a0BD-2024-77"},
                 {"EN", "Bank: BANQUE ATLANTIQUE (account 0012 3456), slip No\u00a0BD-2024-77"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langue);
        year("DELETE FROM langue");
        classLanguage(c.langue);
        const ReportPage receipt = page(numero);
        EXPECT_EQ(text(receipt, Item::BankNote), c.told);
        EXPECT_EQ(receipt.itemsNamed(Item::FeeCell).size(), 12);
        EXPECT_FALSE(text(receipt, Item::ParentsMessage).isEmpty());
        EXPECT_EQ(layoutFaults(receipt), QStringList());
    }
    EXPECT_EQ(text(page(first), Item::BankNote), "<absent>");
    EXPECT_EQ(year("SELECT id_banque FROM recu WHERE numero = ?", {cash}).value("id_banque").toInt(), 1);
    EXPECT_EQ(text(page(cash), Item::BankNote), "<absent>");
}

// A bank, account and slip at their columns' full length (40, 40 and 30
// characters) wrap the bank's note over two lines: "n°" ended the first line and the slip's number began
// the second. The number stays on the line of its word, in both languages.
TEST_F(ReceiptTest, TheBanksNoteKeepsTheSlipsNumberOnTheLineOfItsWord)
{
    const QString nom = "BANQUE INTERNATIONALE POUR LE COMMERCE W";
    addBank(2, nom);
    year("UPDATE banque SET numero_compte = '10005 00001 06151171051 23 WWWWWWWWWWWWW' WHERE id = 2");
    const TCBanque banque(2, nom);
    PaymentRequest throughBank = request("E001", 1000, ids({pension}));
    throughBank.banque = &banque;
    throughBank.referenceBanque = "BD-2024-77-0001234567890WWWWWW";
    const QString numero = pay(throughBank).numero;
    // Each line of a printed text as its box sets it, blanks at its ends dropped.
    const auto linesOf = [](const ReportPrintedItem& item) {
        QImage device(1, 1, QImage::Format_ARGB32);
        const double dotsPerMm = ReportTextLayout::ReferenceDotsPerMm();
        device.setDotsPerMeterX(qRound(dotsPerMm * 1000));
        device.setDotsPerMeterY(qRound(dotsPerMm * 1000));
        QTextLayout layout(item.text, item.style.font.toQFont(), &device);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth((item.rect.width() - 2 * item.style.padding) * dotsPerMm);
            lines.append(item.text.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        return lines;
    };
    for (const char* langue : {"FR", "EN"}) {
        SCOPED_TRACE(langue);
        year("DELETE FROM langue");
        classLanguage(langue);
        const ReportPage receipt = page(numero);
        const ReportPrintedItem* note = receipt.item(Item::BankNote);
        ASSERT_NE(note, nullptr);
        const QStringList lines = linesOf(*note);
        ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
        EXPECT_TRUE(lines[1].startsWith(QString(langue) == "FR" ? "n°" : "No")) << lines.join('|').toStdString();
        EXPECT_EQ(layoutFaults(receipt), QStringList());
    }
}

// A receipt of many fee lines was set in 4.2 pt for 30 lines and 2.1 pt for
// 60 on its one page. The lines share the page down to the readable floor,
// the totals closing up to their text's height (21 lines stay on one A5
// sheet), then continue on a second page (the column titles on each, the
// totals and the printing date on the last) as large as they can be there,
// on both copies of a sheet of two. Each page after the first names the
// receipt, the pupil and the page.
TEST_F(ReceiptTest, FeeLinesShrinkToTheReadableFloorThenContinueOnASecondPage)
{
    const double usableBottom = 148.0 - 6.0;
    struct Case {
        int lines;
        int pages;
    };
    int added = 0;
    QString sixty;
    for (const Case& c : {Case{2, 1}, Case{14, 1}, Case{21, 1}, Case{25, 2}, Case{60, 2}}) {
        SCOPED_TRACE(c.lines);
        QString numero = second;
        if (c.lines > 2) {
            // Fees of their own, paid whole on one receipt.
            QList<Fee> fees;
            for (int fee = 0; fee < c.lines; ++fee) {
                ++added;
                fees.append(addFee(QStringLiteral("Frais annexe %1").arg(added), "1000", added + 2, {"1000"}));
                owe("E001", fees.last());
            }
            numero = pay(request("E001", c.lines * 1000.0, ids(fees))).numero;
        }
        if (c.lines == 60)
            sixty = numero;
        TFormRecu recu(Year, Cashier);
        recu.ImprimeRecu(numero, false);
        const ReportDocument document = recu.QuickRep1.prepare();
        ASSERT_EQ(document.pageCount(), c.pages);
        expectLinesOverPages(document.pages, c.lines);
        for (const ReportPage& page : document.pages) {
            EXPECT_EQ(layoutFaults(page), QStringList());
            EXPECT_EQ(TextsOutOfTheirBoxes(page), QStringList());
            for (const ReportPrintedItem& item : page.items)
                EXPECT_LE(item.rect.bottom(), usableBottom + 0.01) << item.name.toStdString();
        }
        const QList<ReportPrintedItem> cells = document.itemsNamed(Item::FeeCell);
        const double pointSize = cells.last().style.font.pointSize();
        if (c.lines == 2) {
            EXPECT_DOUBLE_EQ(pointSize, 8.0);
            EXPECT_DOUBLE_EQ(cells.last().rect.height(), 5.0);
        } else if (c.pages == 1) {
            // The lines end where the summary's texts begin, closer than usual.
            const ReportPage& receipt = document.pages[0];
            EXPECT_NEAR(receipt.item(Item::Net)->rect.top() - cells.last().rect.bottom(), 2.0, 0.01);
            EXPECT_LT(cells.last().rect.height(), 5.0);
            EXPECT_LT(receipt.item(Item::Net)->rect.height(), 5.0);
        } else {
            // The first page is filled down to its foot.
            const ReportPrintedItem& lastOnFirst = document.pages[0].itemsNamed(Item::FeeCell).last();
            EXPECT_GT(lastOnFirst.rect.bottom(), usableBottom - lastOnFirst.rect.height());
        }
        EXPECT_EQ(document.pages[0].item(Item::Continuation), nullptr);
        for (int p = 1; p < document.pageCount(); ++p) {
            EXPECT_EQ(text(document.pages[p], Item::Continuation),
                      QStringLiteral("Reçu N° %1 (suite) : E001 - ABENA JEAN").arg(numero));
            EXPECT_EQ(text(document.pages[p], Item::ContinuationPage), QStringLiteral("Page %1/%2").arg(p + 1).arg(c.pages));
        }
    }

    // Two copies on one A4 sheet: each copy over its two pages, each half.
    parameter(PaymentEntryRules::ParamDeuxRecusParA4, "1");
    ReceiptPrint print(Year, Cashier);
    const ReportDocument sheets = print.Prepare(sixty, false).prepare();
    ASSERT_EQ(sheets.pageCount(), 2);
    for (const ReportPage& sheet : sheets.pages) {
        SCOPED_TRACE("sheet");
        expectLinesOverPages({sheet}, 60);
        EXPECT_EQ(TextsOutOfTheirBoxes(sheet), QStringList());
    }
}

TEST_F(ReceiptTest, WithoutDetailsOnlyThePaymentItsWordsAndItsMomentRemain)
{
    parameter("CALVORINE_DISPLAY_DETAILS_ON_RECEIPT", "0");
    TFormRecu recu(Year, Cashier);
    recu.MotifReduction = "Orphelin";
    const ReportPage receipt = page(recu, second);
    EXPECT_TRUE(receipt.bandsNamed(ReceiptLayout::DetailBand).isEmpty());
    for (const QString& name : {Item::FeeHeader, Item::AmountHeader, Item::RemainingHeader, Item::NetCaption,
                                Item::Net, Item::ReductionCaption, Item::Reduction, Item::Reasons, Item::PaidCaption,
                                Item::Paid, Item::BalanceCaption, Item::Balance})
        EXPECT_EQ(text(receipt, name), "") << name.toStdString();
    EXPECT_EQ(receipt.item(Item::FeeHeader)->style.frame, ReportFrames(ReportFrameNone));
    EXPECT_EQ(text(receipt, Item::Payment), "30 000,00  F CFA");
    EXPECT_EQ(text(receipt, Item::PaymentWords), "TRENTE MILLE Francs CFA");
    EXPECT_EQ(text(receipt, Item::Cashier), "caisse1 Caissier Un");
    EXPECT_FALSE(text(receipt, Item::Date).isEmpty());
}

TEST_F(ReceiptTest, DuplicateMarkShowsInABlackCircleOnlyOnCopies)
{
    const struct {
        bool duplicata;
        QString etat;
        QString mark;
        QColor circle;
    } cases[] = {
        {false, "V", "", Qt::white},
        {true, "V", "Duplicata", Qt::black},
        {true, "A", "Annulé", Qt::black},
        {false, "A", "", Qt::white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.etat + (c.duplicata ? " copy" : "")).toStdString());
        year("UPDATE recu SET etat = ? WHERE numero = ?", {c.etat, first});
        const ReportPage receipt = page(first, c.duplicata);
        EXPECT_EQ(text(receipt, Item::DuplicateMark), c.mark);
        ASSERT_NE(receipt.item(Item::DuplicateCircle), nullptr);
        EXPECT_EQ(receipt.item(Item::DuplicateCircle)->style.color, c.circle);
    }
}

// A copy given to a parent reads as the original did: the receipts made
// after it, or its own cancellation, change neither its lines nor its totals.
TEST_F(ReceiptTest, ACopyOfAnEarlierReceiptShowsTheLinesAndTotalsOfItsOriginal)
{
    // The first receipt paid 5000 of the inscription before the second paid the rest.
    const ReportPage firstCopy = page(first, true);
    EXPECT_EQ(feeLines(firstCopy),
              QStringList({"Inscription|10 000,00 F CFA|0,00  F CFA|0,00  F CFA|5 000,00  F CFA|5 000,00  F CFA"}));
    EXPECT_EQ(text(firstCopy, Item::Paid), "0,00  F CFA");
    // What remained of the inscription then, and apart the pension's 40000.
    EXPECT_EQ(text(firstCopy, Item::Balance), "5 000,00  F CFA");
    EXPECT_EQ(text(firstCopy, Item::OtherFees), "40 000,00  F CFA");

    // 15000 of the pension is left: 5000 paid now, then 10000 after it.
    const QString earlier = pay(request("E001", 5000, ids({pension}))).numero;
    const ReportPage original = page(earlier);
    const QStringList originalLines = {
        "Pension|45 000,00 F CFA|5 000,00  F CFA|25 000,00  F CFA|5 000,00  F CFA|10 000,00  F CFA"};
    ASSERT_EQ(feeLines(original), originalLines);
    ASSERT_EQ(text(original, Item::Paid), "25 000,00  F CFA");
    ASSERT_EQ(text(original, Item::Balance), "10 000,00  F CFA");
    const QString later = pay(request("E001", 10000, ids({pension}))).numero;

    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "valid");
        if (cancelled) {
            // Cancelled latest first, then the pension paid again after it.
            for (const QString& numero : {later, earlier}) {
                SaveCall(Write::ReceiptCancellation, Cashier).Run([&](GuardedWrite& door) { CancelPayment(door, numero, Cashier); });
            }
            pay(request("E001", 15000, ids({pension})));
        }
        const ReportPage copy = page(earlier, true);
        EXPECT_EQ(text(copy, Item::DuplicateMark), cancelled ? "Annulé" : "Duplicata");
        EXPECT_EQ(feeLines(copy), originalLines);
        EXPECT_EQ(text(copy, Item::Paid), text(original, Item::Paid));
        EXPECT_EQ(text(copy, Item::Balance), text(original, Item::Balance));
    }
}

// A copy prints what its original printed: the student moved since to an
// English-speaking class and the fee renamed change neither its class, nor
// its language, nor its labels; only the copy's mark is added. A receipt
// written before those texts were kept prints from the class and fees as
// they are now.
TEST_F(ReceiptTest, ACopyPrintsTheClassLanguageAndLabelsOfItsOriginal)
{
    // Every text but the copy's mark and the moment of printing.
    const auto printed = [](const ReportPage& page) {
        QStringList texts;
        for (const ReportPrintedItem& item : page.items) {
            if (item.isText() && item.name != Item::DuplicateMark && item.name != Item::PrintedOn)
                texts.append(item.name + '=' + item.text);
        }
        return texts;
    };
    const ReportPage original = page(second);
    ASSERT_TRUE(printed(original).contains(Item::Class + "=6EA -- 6EA lib"));
    ASSERT_TRUE(printed(original).contains(Item::FeeCell + "=Pension"));

    addClass("6EB", "6E");
    year("INSERT INTO langue (code, libelle) VALUES ('EN', 'English')");
    year("UPDATE classe SET id_langue = (SELECT id FROM langue WHERE code = 'EN') WHERE code = '6EB'");
    year("UPDATE eleve SET idclasse = '6EB' WHERE mat = 'E001'");
    year("UPDATE frais SET libelle = 'Pension annuelle' WHERE id = ?", {pension.id});

    const ReportPage copy = page(second, true);
    EXPECT_EQ(printed(copy), printed(original));
    EXPECT_EQ(text(copy, Item::DuplicateMark), "Duplicata");
    EXPECT_TRUE(text(copy, Item::PrintedOn).startsWith("Imprimé le ")) << text(copy, Item::PrintedOn).toStdString();

    // Written before: the class, its language and the label as they are now.
    year("UPDATE recu SET classe_imprimee = NULL, langue_imprimee = NULL WHERE numero = ?", {second});
    year("UPDATE recu_frais SET libelle_frais = NULL WHERE numero_recu = ?", {second});
    const ReportPage before = page(second, true);
    EXPECT_EQ(text(before, Item::Class), "6EB -- 6EB lib");
    EXPECT_EQ(text(before, Item::Title), "SCHOOL FEES RECEIPT N° 00002/12");
    EXPECT_TRUE(printed(before).contains(Item::FeeCell + "=Pension annuelle"));
}

// A cashier allowed every fee but the exam fee: the receipt's figures are
// over the fees he may collect and add up on the paper (net, less reduction,
// paid before and now, is the balance), and what the student still owes on
// the exam fee is a line of its own, under the balance, in both languages.
// A later payment of that fee leaves the copy of the first receipt as it was.
TEST_F(ReceiptTest, TheFiguresAddUpOverTheCashiersFeesAndTheOtherFeesAreALineOfTheirOwn)
{
    const Fee examen = addFee("Frais d'examen", "12000", 3, {"12000"});
    year("DELETE FROM auth_frais WHERE id_frais = ?", {examen.id});
    addStudent("E002", "Bella");
    owe("E002", inscription);
    owe("E002", pension, {"20000", "20000"});
    owe("E002", examen);
    // He owes 10000 + 40000 + 12000; 30000 of it is paid now.
    const QString numero = pay(request("E002", 30000, ids({inscription, pension}))).numero;
    EXPECT_EQ(year("SELECT CONCAT_WS('|', net_a_payer, reduction, montant_deja_verse, montant_du_versement, solde, "
                   "solde_autres_frais) AS figures FROM recu WHERE numero = ?",
                   {numero})
                  .text("figures"),
              "55000.00|5000.00|0.00|30000.00|20000.00|12000.00");
    const struct {
        QString langue;
        QString otherFeesCaption;
    } languages[] = {{"", "Autres frais dus :"}, {"EN", "Other fees due :"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.langue.toStdString());
        if (!language.langue.isEmpty())
            classLanguage(language.langue);
        const ReportPage receipt = page(numero);
        const qint64 net = cents(text(receipt, Item::Net));
        const qint64 reduction = cents(text(receipt, Item::Reduction));
        const qint64 paid = cents(text(receipt, Item::Paid));
        const qint64 payment = cents(text(receipt, Item::Payment));
        const qint64 balance = cents(text(receipt, Item::Balance));
        const qint64 otherFees = cents(text(receipt, Item::OtherFees));
        EXPECT_EQ(net, 5500000);
        EXPECT_EQ(net - reduction - paid - payment, balance);
        EXPECT_EQ(otherFees, 1200000);
        // Together, what he still owes on all his fees.
        EXPECT_EQ(balance + otherFees, 6200000 - 3000000);
        EXPECT_EQ(text(receipt, Item::OtherFeesCaption), language.otherFeesCaption);
        // The line sits under the balance, the notes under it.
        EXPECT_NEAR(receipt.item(Item::OtherFees)->rect.top(), receipt.item(Item::Balance)->rect.bottom(), 0.01);
        EXPECT_EQ(layoutFaults(receipt), QStringList());
        EXPECT_EQ(TextsOutOfTheirBoxes(receipt), QStringList());
    }

    year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, ?)", {examen.id, Cashier});
    const ReportPage examPaid = page(pay(request("E002", 12000, ids({examen}))).numero);
    EXPECT_EQ(text(examPaid, Item::Balance), "0,00  F CFA");
    EXPECT_EQ(text(examPaid, Item::OtherFees), "20 000,00  F CFA");
    const ReportPage copy = page(numero, true);
    EXPECT_EQ(text(copy, Item::Balance), "20 000,00  F CFA");
    EXPECT_EQ(text(copy, Item::OtherFees), "12 000,00  F CFA");
    // Nothing owed elsewhere: no line.
    EXPECT_EQ(page(second).item(Item::OtherFees), nullptr);
}

// A payment entered on all his fees reaches only the first ones: the
// receipt's net, reduction, paid before and balance still cover them all.
// The fees it did not reach print as one more line, so that every column of
// the receipt totals the figure under it, in both languages, with the
// reduction shown or not (then the net and each amount are after it), on one
// page or two; each line and the totals read amount - reduction - paid
// before - payment = remaining.
TEST_F(ReceiptTest, EveryColumnTotalsItsFigureWithTheFeesThePaymentDidNotReach)
{
    const struct {
        QString langue;
        QString others;
    } languages[] = {{"FR", "Frais hors de ce versement"}, {"EN", "Fees outside this payment"}};
    int priority = 10;
    for (const int reached : {1, 12, 25}) {
        // His fees of 1000: the first reduced to 800 and 300 of it paid
        // before; then those the payment pays whole; then two it does not
        // reach, the last reduced to 700 with 200 of it paid before.
        const QString mat = QStringLiteral("R%1").arg(reached);
        addStudent(mat, "Ngono");
        QList<Fee> fees;
        for (int f = 0; f < reached + 2; ++f) {
            fees.append(addFee(QStringLiteral("Frais %1-%2").arg(reached).arg(f + 1), "1000", ++priority, {"1000"}));
            owe(mat, fees.last(), f == 0 ? QStringList{"800"} : f == reached + 1 ? QStringList{"700"} : QStringList{});
        }
        pay(request(mat, 300, ids({fees.first()})));
        pay(request(mat, 200, ids({fees.last()})));
        const QString numero = pay(request(mat, 500 + (reached - 1) * 1000.0, ids(fees))).numero;
        const qint64 stored = qRound64(year("SELECT solde FROM recu WHERE numero = ?", {numero}).value("solde").toDouble() * 100);

        for (const auto& language : languages) {
            year("DELETE FROM langue");
            classLanguage(language.langue);
            for (const bool shown : {true, false}) {
                SCOPED_TRACE(QStringLiteral("%1 lines, %2, reduction %3").arg(reached).arg(language.langue).arg(shown).toStdString());
                parameter("CALVORINE_DISPLAY_REDUCTION_ON_RECEIPT", shown ? "1" : "0");
                TFormRecu recu(Year, Cashier);
                recu.ImprimeRecu(numero, false);
                const ReportDocument document = recu.QuickRep1.prepare();
                ASSERT_FALSE(document.isEmpty());
                QMap<QString, qint64> columns;
                QStringList labels;
                for (const ReportPage& page : document.pages) {
                    EXPECT_EQ(TextsOutOfTheirBoxes(page), QStringList());
                    const QList<ReportPrintedItem> fee = page.itemsNamed(Item::FeeCell);
                    const QList<ReportPrintedItem> amount = page.itemsNamed(Item::AmountCell);
                    const QList<ReportPrintedItem> reduction = page.itemsNamed(Item::ReductionCell);
                    const QList<ReportPrintedItem> paid = page.itemsNamed(Item::PaidCell);
                    const QList<ReportPrintedItem> payment = page.itemsNamed(Item::PaymentCell);
                    const QList<ReportPrintedItem> remaining = page.itemsNamed(Item::RemainingCell);
                    ASSERT_EQ(reduction.size(), shown ? fee.size() : 0);
                    for (int line = 0; line < fee.size(); ++line) {
                        labels.append(fee[line].text);
                        const qint64 reduced = shown ? cents(reduction[line].text) : 0;
                        EXPECT_EQ(cents(amount[line].text) - reduced - cents(paid[line].text) - cents(payment[line].text),
                                  cents(remaining[line].text)) << fee[line].text.toStdString();
                        columns["amount"] += cents(amount[line].text);
                        columns["reduction"] += reduced;
                        columns["paid"] += cents(paid[line].text);
                        columns["payment"] += cents(payment[line].text);
                        columns["remaining"] += cents(remaining[line].text);
                    }
                }
                ASSERT_EQ(labels.size(), reached + 1);
                EXPECT_EQ(labels.last(), language.others);
                const ReportPage& last = document.pages.last();
                const qint64 net = cents(text(last, Item::Net));
                const qint64 reduction = shown ? cents(text(last, Item::Reduction)) : 0;
                const qint64 balance = cents(text(last, Item::Balance));
                EXPECT_EQ(net, shown ? (reached + 2) * 100000 : (reached + 2) * 100000 - 50000);
                EXPECT_EQ(columns["amount"], net);
                EXPECT_EQ(columns["reduction"], reduction);
                EXPECT_EQ(columns["paid"], cents(text(last, Item::Paid)));
                EXPECT_EQ(columns["payment"], cents(text(last, Item::Payment)));
                EXPECT_EQ(columns["remaining"], balance);
                EXPECT_EQ(net - reduction - cents(text(last, Item::Paid)) - cents(text(last, Item::Payment)), balance);
                EXPECT_EQ(balance, stored);
                EXPECT_EQ(balance, 1000 * 100 + 500 * 100);
            }
        }
    }
}

TEST_F(ReceiptTest, ParentsMessageAndBalanceDetailsFollowTheirSwitches)
{
    parameter("CALVORINE_RECEIPT_PARENT_MESSAGE_FR", "Payez avant le 15.");
    parameter("CALVORINE_RECEIPT_PARENT_MESSAGE_EN", "   ");
    const struct {
        QString langue;
        QString switches;  // message, balance details
        QString message, details;
    } cases[] = {
        {"FR", "00", "", ""},
        {"FR", "11", "NB : Payez avant le 15.", "Détails solde : Pension: 15000/40000"},
        {"EN", "11", "", "Balance details: Pension: 15000/40000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.langue + c.switches).toStdString());
        year("DELETE FROM langue");
        classLanguage(c.langue);
        parameter("CALVORINE_DISPLAY_MESSAGE_ON_RECEIPT", c.switches.left(1));
        parameter("CALVORINE_DISPLAY_DETAIL_BALANCE_PAYEMENT_ON_RECEIPT", c.switches.mid(1));
        const ReportPage receipt = page(second);
        EXPECT_EQ(text(receipt, Item::ParentsMessage), c.message);
        EXPECT_EQ(text(receipt, Item::BalanceDetails), c.details);
    }
}

TEST_F(ReceiptTest, UnknownNumberFailsWithTheInvalidNumberMessage)
{
    TFormRecu recu(Year, Cashier);
    try {
        recu.ImprimeRecu("00099/12", false);
        FAIL() << "no failure";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(),
                  "Une erreur est survenue. Opération annulée.\r\nUne erreur est survenue : Numéro de reçu invalide.");
    }
}

TEST_F(ReceiptTest, StudentWithoutFirstNamePrintsHisSurnameAndOneBlankInUpperCase)
{
    year("UPDATE personne SET pnom = NULL WHERE mat = 'E001'");
    EXPECT_EQ(text(page(second), Item::Name), "ABENA ");
}

TEST_F(ReceiptTest, TwoCopiesShareOneA4SheetAndSaveAsPdf)
{
    TFormRecu original(Year, Cashier), copy(Year, Cashier);
    original.ImprimeRecu(second, false);
    copy.ImprimeRecu(second, false);
    ReportComposite sheet(ReportPaper::A4, ReportOrientation::Portrait);
    sheet.add(original.QuickRep1);
    sheet.add(copy.QuickRep1);
    const ReportDocument document = sheet.prepare();
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.pages[0].sizeMm, QSizeF(210, 297));
    const QList<ReportPrintedItem> titles = document.pages[0].itemsNamed(Item::Title);
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0].text, "RECU DE VERSEMENT N° 00002/12");
    EXPECT_EQ(titles[1].text, titles[0].text);
    EXPECT_NEAR(titles[1].rect.top() - titles[0].rect.top(), 148.5, 0.6);
    EXPECT_EQ(document.pages[0].itemsNamed(Item::FeeCell).size(), 4);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("recu.pdf");
    sheet.savePdf(path);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

} // namespace

