#include "fees/payments/PaymentFixture.h"

#include "data/CVFonctions.h"
#include "data/RecordAsRead.h"
#include "data/entities/UnitCMotifReduction.h"
#include "fees/payments/engine/FeesAsShown.h"
#include "fees/payments/forms/PaymentAmountEdit.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/forms/UniteVersementPensionArbitraire.h"
#include "fees/setup/GestionMotifReduction.h"
#include "fees/setup/ReduireFrais.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "support/YearBeforeItsKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using namespace PaymentEntryRules;

// Student E001 of 6EA owes the fee Pension (60000 in three instalments
// 30000, 20000, 10000) and the fee Tenue (10000 in the catalogue, but
// instalments of 5000 and 3000 only): 70000 to pay by the catalogue. The
// cashier may collect both and grant reductions; bank 1 is the cash desk.
class PaymentEntryFormTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addBank(1, "Caisse");
        addBank(2, "BICEC");
        addStudent("E001", "ABENA");
        pension = addFee("Pension", "60000", 1, {"30000", "20000", "10000"});
        tenue = addFee("Tenue", "10000", 2, {"5000", "3000"});
        rowsPension = owe("E001", pension);
        owe("E001", tenue);
        session.Annee = Year;
        session.Login = Cashier;
        session.Droits = QStringList{DroitReduction};
        grantRights(Cashier, {"REDUCTION_FRAIS_PAR_ELEVE"});
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request.text);
            kinds.append(request.kind);
            return request.buttons == MessageButtons::YesNo ? confirmAnswer : MessageAnswer::Ok;
        });
        SetPreviewHandler([this](ReportPrintable& document) { previews.append(document.prepare()); });
        SetPrintHandler([this](ReportPrintable& document) { prints.append(document.prepare()); });
        // The sounds are files of the working directory.
        QDir(installation.path()).mkdir("son");
        QFile::copy(ORVANE_SOURCE_DIR "/resources/son/succes.wav", installation.filePath("son/succes.wav"));
        previousFolder = QDir::currentPath();
        QDir::setCurrent(installation.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        SetPreviewHandler({});
        SetPrintHandler({});
        MessageDialogs::SetAnswerer({});
        PaymentFixture::TearDown();
    }

    void setParameter(const QString& nom, const QString& valeur)
    {
        year("REPLACE INTO parametres (nom, valeur_text, type_param) VALUES (?, ?, 'B')", {nom, valeur});
    }
    void addReason(const QString& motif, const QString& type, const QString& valeur)
    {
        year("INSERT INTO motif_reduction (motif, typeReduction, valeurReduction) VALUES (?, ?, ?)",
             {motif, type, valeur});
    }

    // The form as the student picker opens it, shown.
    std::unique_ptr<TVersementPensionArbitraire> openForm(const QString& mat = "E001", QString listeIdFrais = {})
    {
        auto form = std::make_unique<TVersementPensionArbitraire>(session);
        form->Code_Niveau = "6E";
        form->Code_Classe = "6EA";
        form->ListeIdFrais = listeIdFrais.isEmpty() ? ids({pension, tenue}) : listeIdFrais;
        form->Matricule = mat;
        form->Nom = "ABENA";
        form->Prenom = "Jean";
        form->Classe = "6EA -- 6EA lib";
        TCMotifReduction::LoadComboBox(form->ComboBoxMotifReduction, Year, false);
        form->ComboBoxMotifReduction->setCurrentIndex(form->ComboBoxMotifReduction->count() > 0 ? 0 : -1);
        form->LoadListeBanque();
        form->initComponents();
        form->show();
        return form;
    }

    // Types an amount and presses "Valider".
    void save(TVersementPensionArbitraire& form, const QString& montant)
    {
        form.JvValidateEditVersement->setText(montant);
        form.BitBtn2->click();
    }

    int count(const QString& table) { return year("SELECT COUNT(*) AS n FROM " + table).value("n").toInt(); }
    static QStringList reductionFees(const TVersementPensionArbitraire& form)
    {
        QStringList texts;
        for (int index = 0; index < form.ComboBoxFraisReduction->count(); ++index)
            texts.append(form.ComboBoxFraisReduction->itemText(index));
        return texts;
    }
    static void chooseReductionFee(TVersementPensionArbitraire& form, const QString& libelle)
    {
        form.ComboBoxFraisReduction->setCurrentIndex(form.ComboBoxFraisReduction->findText(libelle));
        Q_EMIT form.ComboBoxFraisReduction->activated(form.ComboBoxFraisReduction->currentIndex());
    }
    int written() { return count("recu") + count("recu_frais") + count("versement") + count("journal"); }

    static QString pageSize(const ReportDocument& document)
    {
        const QSizeF size = document.pages.value(0).sizeMm;
        return QString::number(qRound(size.width())) + "x" + QString::number(qRound(size.height()));
    }
    static int mentions(const ReportDocument& document, const QString& text)
    {
        return int(document.texts().filter(text).size());
    }

    UserSession session;
    QStringList messages;
    QList<MessageKind> kinds;
    MessageAnswer confirmAnswer = MessageAnswer::Yes;
    QList<ReportDocument> previews;
    QList<ReportDocument> prints;
    Fee pension, tenue;
    QList<int> rowsPension;
    QTemporaryDir installation;
    QString previousFolder;
};

TEST_F(PaymentEntryFormTest, OpeningShowsTheStudentHisTotalsAndOffersWhatRemains)
{
    pay(request("E001", 5000, ids({pension, tenue})));
    year("UPDATE recu SET login_utilisateur = 'autre'");
    const auto form = openForm();
    EXPECT_EQ(form->EditNomPrenom->text(), "E001 -- ABENA Jean");
    EXPECT_EQ(form->EditClasseMatricule->text(), "6EA -- 6EA lib");
    EXPECT_EQ(form->JvValidateEditMontantTotalAVerse->text(), "70000,00");
    EXPECT_EQ(form->JvValidateEditReductionTotal->text(), "0,00");
    EXPECT_EQ(form->JvValidateEditMontantDejaVerser->text(), "5000,00");
    EXPECT_EQ(form->JvValidateEditResteAverse->text(), "65000,00");
    EXPECT_EQ(form->JvValidateEditVersement->text(), "65000,00");
    EXPECT_EQ(form->JvValidateEditVersement->Maximum(), 6500000);
    EXPECT_EQ(form->ComboBoxFraisReduction->currentText(), "Pension");
    // What remains of the first fee before reductions caps a reduction.
    EXPECT_EQ(form->JvValidateEditMontantFraisReduction->text(), "55000,00");
    EXPECT_TRUE(form->CheckBoxAPpercuAvantImpression->isChecked());
    EXPECT_FALSE(form->GroupBoxBanque->isEnabled());

    form->grab().save("/tmp/payment-entry-form.png");
}

// The form collects the fees listed, by their catalogue amounts; beside its
// figures it says what the student owes on all his fees when that differs:
// a fee the cashier may not collect, or rows that are not the catalogue's
// (Tenue: 10000 in the catalogue, 8000 in his rows).
TEST_F(PaymentEntryFormTest, BesideItsFiguresTheFormSaysWhatAllHisFeesLeaveToPay)
{
    const Fee examen = addFee("Frais d'examen", "12000", 3, {"12000"});
    owe("E001", examen);
    year("DELETE FROM auth_frais WHERE id_frais = ?", {examen.id});
    const struct {
        const char* name;
        QString listed;
        QString tenueCatalogue;
        QString reste;  // the form's own figure
        QString said;   // empty: the line is hidden
    } cases[] = {
        {"rows as the catalogue, the exam fee not listed", ids({pension, tenue}), "8000", "68000,00",
         "Sur l'ensemble de ses frais, il reste 80 000,00 F CFA à verser, dont 12 000,00 F CFA sur des frais que "
         "vous ne pouvez pas percevoir."},
        {"the tenue's rows below its catalogue amount", ids({pension, tenue, examen}), "10000", "82000,00",
         "Sur l'ensemble de ses frais, il reste 80 000,00 F CFA à verser."},
        {"every fee listed, rows as the catalogue", ids({pension, tenue, examen}), "8000", "80000,00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        year("UPDATE frais SET montant = ? WHERE id = ?", {c.tenueCatalogue, tenue.id});
        const auto form = openForm("E001", c.listed);
        EXPECT_EQ(form->JvValidateEditResteAverse->text(), c.reste);
        EXPECT_EQ(form->LabelResteTousFrais->text(), c.said);
        EXPECT_EQ(form->LabelResteTousFrais->isVisible(), !c.said.isEmpty());
    }

    // What is paid leaves the line true.
    year("UPDATE frais SET montant = 8000 WHERE id = ?", {tenue.id});
    pay(request("E001", 68000, ids({pension, tenue})));
    const auto form = openForm("E001", ids({pension, tenue}));
    EXPECT_EQ(form->JvValidateEditResteAverse->text(), "0,00");
    EXPECT_EQ(form->LabelResteTousFrais->text(),
              "Sur l'ensemble de ses frais, il reste 12 000,00 F CFA à verser, dont 12 000,00 F CFA sur des frais "
              "que vous ne pouvez pas percevoir.");
    form->grab().save("/tmp/payment-entry-form-other-fees.png");
}

TEST_F(PaymentEntryFormTest, SaveChecksRefuseInTheirOrderAndWriteNothing)
{
    setParameter(ParamPlusieursBanques, "1");
    const auto form = openForm();
    ASSERT_TRUE(form->GroupBoxBanque->isEnabled());
    EXPECT_EQ(form->ComboBoxBanque->currentText(), "BICEC");  // banks by name

    const struct {
        QString montant;
        int banque;  // index in the bank list, -1 for none
        QString reference;
        QString message;
    } refused[] = {
        {"70000.01", 0, "", MontantTropEleve},  // one cent above what remains
        {"70001", -1, "VR-1", MontantTropEleve},  // one F CFA above, bank missing too
        {"70000", 0, "   ", BanqueManquante},
        {"70000", -1, "VR-1", BanqueManquante},
        {"0", 0, "", BanqueManquante},
        {"0", 0, "VR-1", VersementNul},
        {"", 0, "VR-1", VersementNul},
    };
    for (const auto& c : refused) {
        messages.clear();
        form->ComboBoxBanque->setCurrentIndex(c.banque);
        form->EditReferenceBanque->setText(c.reference);
        save(*form, c.montant);
        EXPECT_EQ(messages, QStringList{c.message}) << c.montant.toStdString();
        EXPECT_TRUE(form->isVisible());
    }

    // Nothing paid yet and reductions closed after a payment: the cashier is
    // asked, and No stops the save.
    messages.clear();
    confirmAnswer = MessageAnswer::No;
    form->ComboBoxBanque->setCurrentIndex(form->ComboBoxBanque->findText("BICEC"));
    form->EditReferenceBanque->setText("  VR-778 ");
    save(*form, "70000");
    EXPECT_EQ(messages, QStringList{ConfirmationPremierVersement});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(written(), 0);
    EXPECT_TRUE(previews.isEmpty());

    // Exactly what remains is accepted, into the bank and reference given.
    confirmAnswer = MessageAnswer::Yes;
    save(*form, "70000");
    EXPECT_FALSE(form->isVisible());
    const SqlResult recu = year("SELECT id_banque, numero_quitancier, montant_du_versement FROM recu");
    ASSERT_EQ(recu.size(), 1);
    EXPECT_EQ(recu.text("id_banque"), "2");
    EXPECT_EQ(recu.text("numero_quitancier"), "VR-778");
    EXPECT_EQ(recu.text("montant_du_versement"), "70000");
}

// Money taken at the school's own cash desk has no bank slip: its receipt's
// number stands for the reference, as without several banks.
TEST_F(PaymentEntryFormTest, CashAtTheSchoolsDeskNeedsNoBankSlip)
{
    setParameter(ParamPlusieursBanques, "1");
    const auto form = openForm();
    form->ComboBoxBanque->setCurrentIndex(form->ComboBoxBanque->findText("Caisse"));
    form->EditReferenceBanque->clear();
    save(*form, "20000");
    EXPECT_EQ(messages, QStringList{ConfirmationPremierVersement});
    EXPECT_FALSE(form->isVisible());
    const SqlResult recu = year("SELECT numero, id_banque, numero_quitancier FROM recu");
    ASSERT_EQ(recu.size(), 1);
    EXPECT_EQ(recu.text("id_banque"), "1");
    EXPECT_EQ(recu.text("numero_quitancier"), recu.text("numero"));
}

TEST_F(PaymentEntryFormTest, GoodSaveRecordsThePaymentPlaysAndPreviewsOneReceipt)
{
    const auto form = openForm();
    const int sounds = SoundPlayer::StartedCount();
    save(*form, "35000");

    EXPECT_EQ(messages, QStringList{ConfirmationPremierVersement});
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const SqlResult recu = year("SELECT numero, net_a_payer, reduction, montant_deja_verse, montant_du_versement, "
                                "solde, id_banque, numero_quitancier, login_utilisateur FROM recu");
    ASSERT_EQ(recu.size(), 1);
    EXPECT_EQ(recu.text("numero"), "00001/12");
    EXPECT_EQ(recu.text("net_a_payer"), "70000");
    EXPECT_EQ(recu.text("montant_du_versement"), "35000");
    // Net, less reduction and payments, as the paper adds it up.
    EXPECT_EQ(recu.text("solde"), "35000");
    EXPECT_EQ(recu.text("id_banque"), "1");
    EXPECT_EQ(recu.text("numero_quitancier"), "00001/12");
    EXPECT_EQ(recu.text("login_utilisateur"), Cashier);
    EXPECT_EQ(allocation("00001/12"), QStringList({QString::number(rowsPension[0]) + ":30000",
                                                   QString::number(rowsPension[1]) + ":5000"}));
    EXPECT_EQ(lines("00001/12"), QStringList{QString::number(pension.link) + "|0|0|35000|25000"});
    EXPECT_EQ(standing("E001"), "0|35000");
    const SqlResult journal = year("SELECT libelle, operation, domaine FROM journal");
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.text("libelle"), "Enregistrement du versement de l'élève E001 - E001 -- ABENA Jean\r\n"
                                       "De la classe de : 6EA -- 6EA lib\r\nMontant du versement : 35000,00\r\n"
                                       "Numéro de reçcu : 00001/12");
    EXPECT_EQ(journal.text("operation"), "Ajout");
    EXPECT_EQ(journal.text("domaine"), "Gestion des versements");

    EXPECT_EQ(SoundPlayer::StartedCount(), sounds + 1);
    EXPECT_EQ(SoundPlayer::LastStarted(), "son/succes.wav");
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(prints.isEmpty());
    EXPECT_EQ(previews[0].pageCount(), 1);
    EXPECT_EQ(pageSize(previews[0]), "210x148");  // A5 landscape
    EXPECT_GT(mentions(previews[0], "00001/12"), 0);
}

TEST_F(PaymentEntryFormTest, ReceiptGoesToThePrinterOrTwiceOnOneA4Sheet)
{
    // Unticked preview: straight to the printer.
    auto form = openForm();
    form->CheckBoxAPpercuAvantImpression->setChecked(false);
    save(*form, "1000");
    ASSERT_EQ(prints.size(), 1);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(pageSize(prints[0]), "210x148");
    const int onOneReceipt = mentions(prints[0], "00001/12");
    EXPECT_GT(onOneReceipt, 0);

    // Two copies per A4 sheet: one portrait page holding the receipt twice.
    year("UPDATE recu SET date = DATE(NOW() - INTERVAL 1 HOUR), heure = TIME(NOW() - INTERVAL 1 HOUR)");
    setParameter(ParamDeuxRecusParA4, "1");
    form = openForm();
    save(*form, "1000");
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews[0].pageCount(), 1);
    EXPECT_EQ(pageSize(previews[0]), "210x297");
    EXPECT_EQ(mentions(previews[0], "00002/12"), 2 * onOneReceipt);
}

TEST_F(PaymentEntryFormTest, PrinterFailureIsToldAndThePaymentStaysRecorded)
{
    SetPrintHandler([](ReportPrintable&) { throw AppError("Imprimante hors ligne"); });
    const auto form = openForm();
    form->CheckBoxAPpercuAvantImpression->setChecked(false);
    save(*form, "1000");
    EXPECT_EQ(messages.last(), "Une erreur est survenue lors de l'impression du reçu.\rImprimante hors ligne");
    EXPECT_EQ(count("recu"), 1);
    EXPECT_EQ(standing("E001"), "0|1000");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PaymentEntryFormTest, SecondSaveWithinTenSecondsWritesNothingShowsNothingAndStaysOpen)
{
    save(*openForm(), "1000");
    ASSERT_EQ(count("recu"), 1);
    // Receipts keep whole minutes; this one is put 3 seconds back from the server's now.
    year("UPDATE recu SET date = DATE(NOW() - INTERVAL 3 SECOND), heure = TIME(NOW() - INTERVAL 3 SECOND)");
    const int before = written();
    messages.clear();
    previews.clear();

    const auto form = openForm();
    save(*form, "1000");
    EXPECT_EQ(written(), before);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(dataModule->InTransaction());
}

// The connection cut right after the call that numbers and commits the
// receipt reached the server: the cashier reads that it was recorded, under
// its number, and the receipt prints as after any save.
TEST_F(PaymentEntryFormTest, PaymentWhoseCommitReplyIsLostIsToldRecordedAndItsReceiptPrinted)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    const auto form = openForm();
    relay->cutAfterStatement("CALL enregistrer_paiement");
    save(*form, "35000");
    EXPECT_TRUE(relay->hasCut());
    EXPECT_EQ(messages, (QStringList{ConfirmationPremierVersement, RecordedDespiteLostReply({"00001/12"})}));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(count("recu"), 1);
    EXPECT_EQ(standing("E001"), "0|35000");
    ASSERT_EQ(previews.size(), 1);
    EXPECT_GT(mentions(previews[0], "00001/12"), 0);
}

TEST_F(PaymentEntryFormTest, FailedSaveWritesNothingPrintsNothingAndCloses)
{
    year("CREATE TRIGGER panne_versement BEFORE INSERT ON versement FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disque plein'");
    const auto dropTrigger = qScopeGuard([this] { year("DROP TRIGGER IF EXISTS panne_versement"); });
    const auto form = openForm();
    save(*form, "1000");
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(standing("E001"), "0|0");
    EXPECT_TRUE(previews.isEmpty() && prints.isEmpty());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith(EchecOperation)) << messages[1].toStdString();
    EXPECT_TRUE(messages[1].contains("disque plein"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(dataModule->InTransaction());
}

// Two cashiers on one remainder: the one refused used to read the refusal of
// an amount above what remains, his form still showing the old remainder.
TEST_F(PaymentEntryFormTest, APaymentRefusedBecauseAnotherDeskPaidMeanwhileSaysSoAndShowsWhatRemainsNow)
{
    year("INSERT INTO utilisateur (login, pass, nom) VALUES ('caisse2', SHA1('y'), 'Caissier Deux')");
    grantRights("caisse2", {SessionRights::Payment});
    year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, 'caisse2'), (?, 'caisse2')",
         {pension.id, tenue.id});
    const auto form = openForm();
    ASSERT_EQ(form->JvValidateEditResteAverse->text(), "70000,00");
    PaymentRequest other = request("E001", 20000, ids({pension, tenue}));
    other.login = "caisse2";
    pay(other);
    save(*form, "70000");
    EXPECT_EQ(messages.last(), PayeAilleurs("50 000,00"));
    EXPECT_EQ(count("recu"), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->JvValidateEditResteAverse->text(), "50000,00");
    EXPECT_EQ(form->JvValidateEditMontantDejaVerser->text(), "20000,00");
    // What depends on what he paid is read again too: the pension's cap of a
    // reduction, and reductions closed by his first payment.
    EXPECT_EQ(form->ComboBoxFraisReduction->currentText(), "Pension");
    EXPECT_EQ(form->JvValidateEditMontantFraisReduction->text(), "40000,00");
    EXPECT_FALSE(form->CheckBoxNewReduction->isEnabled());

    // What remains now is accepted.
    save(*form, "50000");
    EXPECT_EQ(count("recu"), 2);
}

// Another desk withdraws Tenue from him while the form shows 70 000 to pay:
// the 70 000 used to be recorded, 2 000 of it (Tenue's catalogue beyond its
// rows) on no fee row of his. Refused, the form shows him as stored.
TEST_F(PaymentEntryFormTest, AFeeWithdrawnAtAnotherDeskIsRefusedAndTheFormShowsHisFeesAsStored)
{
    const auto form = openForm();
    ASSERT_EQ(form->JvValidateEditResteAverse->text(), "70000,00");
    ASSERT_EQ(reductionFees(*form), QStringList({"Pension", "Tenue"}));
    chooseReductionFee(*form, "Tenue");
    year("DELETE FROM tranche_eleve WHERE mat_eleve = 'E001' AND id_tranche IN (?, ?)",
         {tenue.tranches[0], tenue.tranches[1]});
    save(*form, "70000");
    EXPECT_EQ(messages.last(), FeesAsShown::ChangedMeanwhile({"Tenue"}));
    EXPECT_EQ(written(), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ListeIdFrais, ids({pension}));
    EXPECT_EQ(form->JvValidateEditMontantTotalAVerse->text(), "60000,00");
    EXPECT_EQ(form->JvValidateEditResteAverse->text(), "60000,00");
    EXPECT_EQ(form->JvValidateEditVersement->text(), "60000,00");
    EXPECT_FALSE(form->LabelResteTousFrais->isVisible());
    // The fees a reduction may go to are his as stored: the uniform chosen
    // there is gone, the pension and its cap shown in its place.
    EXPECT_EQ(reductionFees(*form), QStringList{"Pension"});
    EXPECT_EQ(form->ComboBoxFraisReduction->currentText(), "Pension");
    EXPECT_EQ(form->JvValidateEditMontantFraisReduction->text(), "60000,00");

    save(*form, "60000");
    EXPECT_EQ(count("recu"), 1);
    EXPECT_EQ(year("SELECT SUM(montant) AS s FROM versement").value("s").toDouble(), 60000);
    EXPECT_FALSE(form->isVisible());
}

// A year made by an earlier version may link a fee twice to a level. The
// pension used to be shown in the reduction list, counted in the total and
// offered twice (128 000 for 68 000 owed), its reduction counted twice too:
// he owes it once, as his rows say, and pays it so.
TEST_F(PaymentEntryFormTest, AFeeLinkedTwiceToHisLevelIsShownOnceAndPaidAsHisRowsSay)
{
    const YearBeforeItsKey beforeTheKey("frais_niveau", "frais_niveau_valide", "code_niveau, id_frais, lien_valide");
    year("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (?, '6E')", {pension.id});
    year("UPDATE frais SET montant = 8000 WHERE id = ?", {tenue.id});
    // His last pension instalment reduced away: 10 000 of reduction.
    year("UPDATE tranche_eleve SET montant = 0 WHERE id = ?", {rowsPension[2]});

    const auto form = openForm();
    EXPECT_EQ(reductionFees(*form), QStringList({"Pension", "Tenue"}));
    EXPECT_EQ(form->JvValidateEditMontantTotalAVerse->text(), "68000,00");
    EXPECT_EQ(form->JvValidateEditReductionTotal->text(), "10000,00");
    EXPECT_EQ(form->JvValidateEditResteAverse->text(), "58000,00");
    EXPECT_EQ(form->JvValidateEditVersement->text(), "58000,00");
    EXPECT_FALSE(form->LabelResteTousFrais->isVisible());

    save(*form, "58000");
    EXPECT_EQ(messages, QStringList{ConfirmationPremierVersement});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const SqlResult recu =
        year("SELECT numero, net_a_payer, reduction, montant_deja_verse, montant_du_versement, solde FROM recu");
    ASSERT_EQ(recu.size(), 1);
    EXPECT_EQ(QStringList({recu.text("net_a_payer"), recu.text("reduction"), recu.text("montant_deja_verse"),
                           recu.text("montant_du_versement"), recu.text("solde")}),
              QStringList({"68000", "10000", "0", "58000", "0"}));
    // Its lines, one per fee, on the link they name, take the payment whole.
    EXPECT_EQ(lines(recu.text("numero")), QStringList({QString::number(pension.link) + "|10000|0|50000|0",
                                                       QString::number(tenue.link) + "|0|0|8000|0"}));
    EXPECT_EQ(year("SELECT SUM(montant) AS s FROM versement").text("s"), "58000");
    EXPECT_EQ(standing("E001"), "1|58000");
}

TEST_F(PaymentEntryFormTest, StudentWithNothingOpenOnHisFeesIsToldSo)
{
    // Tenue's instalments (8000) are paid; its catalogue amount leaves 2000 shown as remaining.
    addStudent("E002", "BELLA");
    owe("E002", tenue);
    pay(request("E002", 8000, ids({tenue})));
    year("UPDATE recu SET login_utilisateur = 'autre'");
    const auto form = openForm("E002", ids({tenue}));
    ASSERT_EQ(form->JvValidateEditResteAverse->text(), "2000,00");
    save(*form, "2000");
    EXPECT_EQ(messages, QStringList{AucunFraisOuvert});
    EXPECT_EQ(count("recu"), 1);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PaymentEntryFormTest, AStudentDeletedFromAnotherDeskWhileTheFormIsOpenIsToldSo)
{
    const auto form = openForm();
    // The fixture's own connection plays the workstation that deletes him.
    year("DELETE FROM tranche_eleve WHERE mat_eleve = 'E001'");
    year("DELETE FROM eleve WHERE mat = 'E001'");
    year("DELETE FROM personne WHERE mat = 'E001'");
    save(*form, "20000");
    EXPECT_EQ(messages.last(), EleveSupprime);
    EXPECT_TRUE(EleveSupprime.startsWith("Cet élève n'existe plus"));
    EXPECT_EQ(count("recu"), 0);
    EXPECT_EQ(count("journal"), 0);
}

TEST_F(PaymentEntryFormTest, ReasonProposesItsAmountOrRateCappedByTheFee)
{
    addReason("Bourse", GestionMotifReduction::MontantVariable, "80000");
    addReason("Quart", "Pourcentage", "0.25");
    addReason("Transport", GestionMotifReduction::MontantVariable, "7500");
    const auto form = openForm();
    const struct {
        QString fee;
        QString reason;
        QString proposed;
    } cases[] = {
        {"Pension", "Bourse", "60000,00"},  // above the fee: the fee's amount
        {"Pension", "Quart", "15000,00"},
        {"Pension", "Transport", "7500,00"},
        {"Tenue", "Quart", "2500,00"},
        {"Tenue", "Bourse", "10000,00"},
    };
    for (const auto& c : cases) {
        form->ComboBoxFraisReduction->setCurrentIndex(form->ComboBoxFraisReduction->findText(c.fee));
        Q_EMIT form->ComboBoxFraisReduction->activated(form->ComboBoxFraisReduction->currentIndex());
        form->ComboBoxMotifReduction->setCurrentIndex(form->ComboBoxMotifReduction->findText(c.reason));
        Q_EMIT form->ComboBoxMotifReduction->activated(form->ComboBoxMotifReduction->currentIndex());
        EXPECT_EQ(form->JvValidateEditNewReduction->text(), c.proposed)
            << c.fee.toStdString() << " " << c.reason.toStdString();
    }
}

TEST_F(PaymentEntryFormTest, AppliedReductionLowersWhatRemainsAndTheOfferedAmount)
{
    addReason("Quart", "Pourcentage", "0.25");
    const auto form = openForm();
    form->CheckBoxNewReduction->click();
    ASSERT_TRUE(form->BitBtnAppliquerNewReduction->isEnabled());
    EXPECT_EQ(form->JvValidateEditNewReduction->text(), "15000,00");

    // Refused amounts first: nothing is written.
    const struct {
        QString montant;
        QString message;
    } refused[] = {{"", ReductionIncorrecte}, {"60000.01", ReduireFrais::ReductionTropGrande}};
    for (const auto& c : refused) {
        messages.clear();
        form->JvValidateEditNewReduction->setText(c.montant);
        form->BitBtnAppliquerNewReduction->click();
        EXPECT_EQ(messages, QStringList{c.message});
    }
    EXPECT_EQ(count("reduction_frais"), 0);

    messages.clear();
    form->JvValidateEditNewReduction->setText("15000");
    form->BitBtnAppliquerNewReduction->click();
    EXPECT_EQ(messages.size(), 2);  // the last two instalments take it
    EXPECT_EQ(year("SELECT montant FROM reduction_frais").text("montant"), "15000");
    EXPECT_EQ(form->JvValidateEditReductionTotal->text(), "15000,00");
    EXPECT_EQ(form->JvValidateEditResteAverse->text(), "55000,00");
    EXPECT_EQ(form->JvValidateEditVersement->text(), "55000,00");
    EXPECT_EQ(form->JvValidateEditVersement->Maximum(), 5500000);
    EXPECT_FALSE(dataModule->InTransaction());
}

// Another desk granted him a reduction on the fee after the form read it:
// the cashier's is not written over it unseen. He reads why, alone, as a
// warning; the form stays, and its next reduction compares with what is
// stored now.
TEST_F(PaymentEntryFormTest, AReductionGrantedMeanwhileAtAnotherDeskIsToldAloneAndKept)
{
    addReason("Quart", "Pourcentage", "0.25");
    const auto form = openForm();
    form->CheckBoxNewReduction->click();
    year("INSERT INTO reduction_frais (id_frais, mat_eleve, montant, motif) VALUES (?, 'E001', 5000, 'Autre')",
         {pension.id});
    messages.clear();
    form->JvValidateEditNewReduction->setText("15000");
    form->BitBtnAppliquerNewReduction->click();
    EXPECT_EQ(messages, QStringList{RecordAsRead::ChangedElsewhere("la réduction de cet élève sur ce frais")});
    EXPECT_EQ(kinds.value(kinds.size() - 1), MessageKind::Warning);
    EXPECT_EQ(year("SELECT GROUP_CONCAT(CONCAT(montant, ' ', motif)) AS r FROM reduction_frais").text("r"),
              "5000.00 Autre");
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(dataModule->InTransaction());

    messages.clear();
    form->JvValidateEditNewReduction->setText("15000");
    form->BitBtnAppliquerNewReduction->click();
    EXPECT_FALSE(messages.contains(RecordAsRead::ChangedElsewhere("la réduction de cet élève sur ce frais")));
    EXPECT_EQ(year("SELECT montant FROM reduction_frais").text("montant"), "15000");
}

// Escape used to close the form at once, an amount and a bank reference typed.
TEST_F(PaymentEntryFormTest, EscapeAsksBeforeThrowingATypedAmountOrReferenceAway)
{
    setParameter(ParamPlusieursBanques, "1");
    addReason("Quart", "Pourcentage", "0.25");
    using Form = TVersementPensionArbitraire;
    const struct {
        const char* name;
        std::function<void(Form&)> work;
        bool asks;
    } cases[] = {
        {"untouched", [](Form&) {}, false},
        {"amount", [](Form& form) { form.JvValidateEditVersement->setText("15000"); }, true},
        {"reference", [](Form& form) { form.EditReferenceBanque->setText("VR-778"); }, true},
        // A reduction is saved at once; the amount it offers anew is no typing.
        {"reduction granted",
         [](Form& form) {
             form.CheckBoxNewReduction->click();
             form.BitBtnAppliquerNewReduction->click();
         },
         false},
    };
    confirmAnswer = MessageAnswer::No;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = openForm();
        c.work(*form);
        messages.clear();
        QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
        EXPECT_EQ(messages, c.asks ? QStringList{UnsavedWorkGuard::Question} : QStringList{});
        EXPECT_EQ(form->isVisible(), c.asks);
    }
    EXPECT_EQ(count("reduction_frais"), 1);
    EXPECT_EQ(count("recu"), 0);
}

TEST_F(PaymentEntryFormTest, ReductionBoxIsOfferedByRightParameterAndWhatWasPaid)
{
    const struct {
        bool right;
        QString afterPayment;  // empty: the parameter is absent ("0")
        bool paid;
        bool reasons;
        bool boxEnabled;
        bool controlsOnTick;
    } cases[] = {
        {true, "", false, true, true, true},
        {false, "", false, true, false, false},
        {true, "0", true, true, false, false},
        {true, "1", true, true, true, true},
        {true, "2", false, true, false, false},
        {true, "", false, false, true, false},  // no reason to give: the controls stay off
    };
    for (const auto& c : cases) {
        year("DELETE FROM parametres");
        year("DELETE FROM motif_reduction");
        year("DELETE FROM recu");
        year("DELETE FROM versement");
        if (!c.afterPayment.isEmpty())
            setParameter(ParamReductionApresVersement, c.afterPayment);
        if (c.reasons)
            addReason("Quart", "Pourcentage", "0.25");
        if (c.paid) {
            pay(request("E001", 1000, ids({pension})));
            year("UPDATE recu SET login_utilisateur = 'autre'");
        }
        session.Droits = c.right ? QStringList{DroitReduction} : QStringList{};
        const auto form = openForm();
        const auto trace = ::testing::Message() << c.right << c.afterPayment.toStdString() << c.paid << c.reasons;
        EXPECT_FALSE(form->CheckBoxNewReduction->isChecked()) << trace;
        EXPECT_EQ(form->CheckBoxNewReduction->isEnabled(), c.boxEnabled) << trace;
        EXPECT_FALSE(form->ComboBoxFraisReduction->isEnabled()) << trace;
        form->CheckBoxNewReduction->click();
        for (QWidget* control : {static_cast<QWidget*>(form->ComboBoxFraisReduction),
                                 static_cast<QWidget*>(form->JvValidateEditNewReduction),
                                 static_cast<QWidget*>(form->ComboBoxMotifReduction),
                                 static_cast<QWidget*>(form->BitBtnAppliquerNewReduction)})
            EXPECT_EQ(control->isEnabled(), c.controlsOnTick) << trace << control->objectName().toStdString();
    }
}

// Without any reason the box has nothing to apply: the cashier is told where
// reasons are made, and the box stays unticked.
TEST_F(PaymentEntryFormTest, TickingTheReductionBoxBeforeAnyReasonExistsSaysWhereToCreateThem)
{
    const auto form = openForm();
    ASSERT_TRUE(form->CheckBoxNewReduction->isEnabled());
    form->CheckBoxNewReduction->click();
    EXPECT_EQ(messages, QStringList{AucunMotifReduction});
    EXPECT_TRUE(AucunMotifReduction.contains("Paramètres > Paramétrer les motifs de réduction"));
    EXPECT_FALSE(form->CheckBoxNewReduction->isChecked());
    EXPECT_FALSE(form->ComboBoxMotifReduction->isEnabled());
}

} // namespace
