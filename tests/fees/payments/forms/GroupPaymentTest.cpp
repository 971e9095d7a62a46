#include "fees/payments/PaymentFixture.h"

#include "data/entities/UniteCGroupeEleve.h"
#include "fees/payments/engine/GroupShares.h"
#include "fees/payments/forms/PaymentAmountEdit.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/forms/UnitListGroupeEleve.h"
#include "fees/payments/forms/UnitVersementParGroupe.h"
#include "fees/payments/engine/VersementParGroupe.h"
#include "forms/FeeSetupTexts.h"
#include "platform/report/ReportHooks.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroupBox.h"
#include "platform/ui/ResultGrid.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "support/ModalDriver.h"
#include "support/YearBeforeItsKey.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace PaymentEntryRules;

TEST(GroupShares, ProportionalSharesAreWholeFrancsOverThePositiveBalancesWithTheRestToTheLast)
{
    struct Case {
        QList<Cents> balances;
        Cents amount;
        QList<Cents> shares;
    };
    const Case cases[] = {
        // 70 001 F over 60 000 and 40 000 (a student owing nothing and one
        // who paid 5 000 too much take nothing and count for nothing).
        {{6000000, 0, 4000000, -500000}, 7000100, {4200000, 0, 2800100, 0}},
        // Three equal balances: 100 F gives 33, 33 and 34.
        {{5000, 5000, 5000}, 10000, {3300, 3300, 3400}},
        // The whole debt, with centimes, settles every balance exactly.
        {{10050, 20025}, 30075, {10050, 20025}},
        // A rest the last balance cannot hold goes to the one before.
        {{50, 50, 50}, 150, {50, 50, 50}},
        // Nobody owes: nobody takes anything.
        {{0, -100}, 5000, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProportionalShares(c.balances, c.amount), c.shares);
        Cents total = 0;
        for (Cents share : ProportionalShares(c.balances, c.amount))
            total += share;
        if (c.balances.value(0) > 0) {
            EXPECT_EQ(total, c.amount);
        }
    }
}

TEST(GroupShares, AlphabeticalModeSkipsWhoOwesNothingAndTakesOffOnlyWhatWasRecorded)
{
    QList<QPair<int, Cents>> calls;
    // The second owing student can be given nothing (no open instalment).
    SpreadGroupPayment({3000, 0, 2000, -500, 4000}, 6000, GroupShareMode::SolderParOrdreAlphabetique,
                       [&](int index, Cents share) {
                           calls.append({index, share});
                           return index == 2 ? Cents(0) : share;
                       });
    EXPECT_EQ(calls, (QList<QPair<int, Cents>>{{0, 3000}, {2, 2000}, {4, 3000}}));
}

// Group "FAMILLE ABENA": ABENA owes 60 000 (Pension), BIYA owes nothing (his
// instalments reduced to 0), CHOUA owes 40 000 (20 000 of reduction) and
// DIKA paid 5 000 beyond his reduced fee. Their names give the order.
class GroupPaymentTest : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        addBank(1, "Caisse");
        groupe = year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('FAMILLE ABENA')").lastInsertId.toInt();
        year("INSERT INTO groupeeleve (nom_groupeeleve) VALUES ('AUTRES')");
        pension = addFee("Pension", "60000", 1, {"30000", "20000", "10000"});
        for (const char* nom : {"CHOUA", "ABENA", "DIKA", "BIYA"})
            addStudent(QStringLiteral("G-") + nom, nom);
        addStudent("G-EXCLU", "AAAA", "6EA", "1");
        year("UPDATE eleve SET id_groupeeleve = ?", {groupe});
        owe("G-ABENA", pension);
        owe("G-BIYA", pension, {"0", "0", "0"});
        owe("G-CHOUA", pension, {"30000", "10000", "0"});
        const QList<int> dika = owe("G-DIKA", pension, {"0", "0", "0"});
        year("INSERT INTO recu (numero, mat_eleve, montant_du_versement, `date`, heure, login_utilisateur) "
             "VALUES ('00001/12', 'G-DIKA', 5000, '2011-09-01', '08:00', ?)",
             {Cashier});
        year("INSERT INTO versement (numero_recu, id_tranche_eleve, montant) VALUES ('00001/12', ?, 5000)",
             {dika[0]});
        session.Annee = Year;
        session.Login = Cashier;
        MessageDialogs::SetAnswerer([this](const MessageRequest& request) {
            messages.append(request.text);
            return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
        });
        SetPreviewHandler([this](ReportPrintable& document) { previews.append(document.prepare()); });
        SetPrintHandler([this](ReportPrintable& document) { previews.append(document.prepare()); });
    }
    void TearDown() override
    {
        SetPreviewHandler({});
        SetPrintHandler({});
        MessageDialogs::SetAnswerer({});
        PaymentFixture::TearDown();
    }

    GroupPaymentRequest request(Cents montant, GroupShareMode mode)
    {
        GroupPaymentRequest r;
        r.annee = Year;
        r.login = Cashier;
        r.members = LoadGroupMembers(groupe, Cashier).members;
        r.idGroupe = groupe;
        r.montant = montant;
        r.mode = mode;
        return r;
    }

    // The valid receipts after the first, by number.
    QStringList receipts() { return validReceipts("00001/12"); }

    // A payment of 15000 to ABENA whose reply is lost, the server out of
    // reach until the cashier has read that it may be recorded; then another
    // desk runs `change` (when given) before the form reads the group again,
    // and the cashier validates again: one receipt, told as already done.
    void validateAgainAfterLostReply(const char* change = nullptr)
    {
        TFormVersementParGroupe form(session);
        form.GroupeEleve = std::make_shared<TCGroupeEleve>(groupe, "FAMILLE ABENA");
        form.LoadListeBanque();
        form.initComponents();
        form.CheckBoxPrintBilantDetaille->setChecked(false);
        form.JvValidateEditVersement->setText("15000");
        {
            const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
            relay->cutAfterStatement("CALL valider_recus", MariaDbRelay::AfterCut::RefuseConnections);
            MessageDialogs::SetAnswerer([&](const MessageRequest& request) {
                messages.append(request.text);
                if (request.text.contains("a peut-être été enregistrée")) {
                    relay->acceptConnections();
                    if (change)
                        year(change);
                }
                return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
            });
            form.BitBtn2->click();
            ASSERT_TRUE(relay->hasCut());
            ASSERT_EQ(messages.size(), 1);
            ASSERT_TRUE(messages[0].contains("a peut-être été enregistrée")) << messages[0].toStdString();
            // The form read the group again: the paid member is in it as changed.
            ASSERT_EQ(form.Membres().matricules().contains("G-ABENA"), change == nullptr);
            messages.clear();
            form.BitBtn2->click();
        }
        EXPECT_EQ(messages, QStringList{LostReplyOutcome::RecordedBefore(PaymentRecordedUnder({"00002/12"}))});
        EXPECT_EQ(receipts(), QStringList({"00002/12 G-ABENA 15000"}));
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }

    int groupe = 0;
    Fee pension;
    UserSession session;
    QStringList messages;
    QList<ReportDocument> previews;
};

TEST_F(GroupPaymentTest, MembersAreTheActiveStudentsByNameWithTheirTotals)
{
    const GroupMembers group = LoadGroupMembers(groupe, Cashier);
    EXPECT_EQ(group.matricules(), QStringList({"G-ABENA", "G-BIYA", "G-CHOUA", "G-DIKA"}));
    QList<Cents> balances;
    for (const GroupMember& member : group.members)
        balances.append(member.balance());
    EXPECT_EQ(balances, QList<Cents>({6000000, 0, 4000000, -500000}));
    const Totals totals = group.totals();
    EXPECT_EQ(totals.aVerser, 24000000);
    EXPECT_EQ(totals.reduction, 14000000);
    EXPECT_EQ(totals.dejaVerse, 500000);
    EXPECT_EQ(totals.resteAVerser(), 9500000);
}

TEST_F(GroupPaymentTest, AlphabeticalModeSettlesInNameOrderSkippingWhoOwesNothing)
{
    const GroupPaymentResult result =
        RecordGroupPayment(request(7000000, GroupShareMode::SolderParOrdreAlphabetique));
    EXPECT_EQ(result.numeros, QStringList({"00002/12", "00003/12"}));
    EXPECT_EQ(receipts(), QStringList({"00002/12 G-ABENA 60000", "00003/12 G-CHOUA 10000"}));
    EXPECT_EQ(standing("G-ABENA"), "1|60000");
    EXPECT_EQ(standing("G-CHOUA"), "0|10000");
    // Numbered together at the end: each journal row names its receipt's
    // number, and one reading of the clock dates them all.
    const SqlResult journal =
        year("SELECT SUBSTRING_INDEX(libelle, ' : ', -1) AS numero, `date`, heure FROM journal ORDER BY numero");
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal.text(0, "numero") + " " + journal.text(1, "numero"), "00002/12 00003/12");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM recu R INNER JOIN journal J ON J.`date` = R.`date` AND J.heure = R.heure "
                   "WHERE R.numero IN ('00002/12', '00003/12')")
                  .value("n")
                  .toInt(),
              4);

    // A payment smaller than the first balance goes to the first owing student only.
    const GroupPaymentResult second =
        RecordGroupPayment(request(2500000, GroupShareMode::SolderParOrdreAlphabetique));
    EXPECT_EQ(second.numeros, QStringList({"00004/12"}));
    EXPECT_EQ(receipts().last(), "00004/12 G-CHOUA 25000");
}

// The connection cut right after the call that numbers the group's receipts
// and commits reached the server: the server committed, its reply was lost. The receipts are found by their
// marks and reported recorded, under their numbers; nothing is done twice.
TEST_F(GroupPaymentTest, GroupPaymentWhoseCommitReplyIsLostIsFoundOnTheServer)
{
    const std::unique_ptr<MariaDbRelay> relay = relayYearConnection();
    const GroupPaymentRequest group = request(7000000, GroupShareMode::SolderParOrdreAlphabetique);
    relay->cutAfterStatement("CALL valider_recus");
    const GroupPaymentResult result = RecordGroupPayment(group);
    EXPECT_TRUE(relay->hasCut());
    EXPECT_TRUE(result.foundAfterLostReply);
    EXPECT_EQ(result.numeros, QStringList({"00002/12", "00003/12"}));
    EXPECT_EQ(receipts(), QStringList({"00002/12 G-ABENA 60000", "00003/12 G-CHOUA 10000"}));
    EXPECT_EQ(standing("G-ABENA"), "1|60000");
    EXPECT_FALSE(dataModule->InTransaction());
}

// The same on the form, the server out of reach after the cut: the cashier
// is told the payment may be recorded, and the form stays open. Validated
// again, the payment is recognised by its mark: its receipt told, none paid
// a second time, and the form closes as after a payment.
TEST_F(GroupPaymentTest, AGroupPaymentValidatedAgainAfterItsReplyWasLostIsRecordedOnce)
{
    validateAgainAfterLostReply();
}

// The same, when the member the first try paid is suspended or taken out of
// the group before the cashier validates again, and the form has read the
// group again meanwhile: the first try is looked for by the marks it wrote,
// not among the members read since. Its receipt is told; nothing is paid to
// the next member.
TEST_F(GroupPaymentTest, AGroupPaymentIsFoundByWhatItWroteThoughItsPaidMemberWasSuspended)
{
    validateAgainAfterLostReply("UPDATE eleve SET exclu = '2' WHERE mat = 'G-ABENA'");
}

TEST_F(GroupPaymentTest, AGroupPaymentIsFoundByWhatItWroteThoughItsPaidMemberLeftTheGroup)
{
    validateAgainAfterLostReply("UPDATE eleve SET id_groupeeleve = NULL WHERE mat = 'G-ABENA'");
}

TEST_F(GroupPaymentTest, ProportionalModeDividesByThePositiveBalancesInWholeFrancs)
{
    const GroupPaymentResult result = RecordGroupPayment(request(7000100, GroupShareMode::Proportionnel));
    EXPECT_EQ(receipts(), QStringList({"00002/12 G-ABENA 42000", "00003/12 G-CHOUA 28001"}));
    EXPECT_EQ(result.recorded, QList<Cents>({4200000, 0, 2800100, 0}));
}

// A year made by an earlier version may link the pension twice to their
// level: each member owes it once, as his rows say, and the group's whole
// debt settles every one of them.
TEST_F(GroupPaymentTest, AFeeLinkedTwiceToTheirLevelCountsOnceForEachMember)
{
    const YearBeforeItsKey beforeTheKey("frais_niveau", "frais_niveau_valide", "code_niveau, id_frais, lien_valide");
    year("INSERT INTO frais_niveau (id_frais, code_niveau) VALUES (?, '6E')", {pension.id});
    const GroupMembers group = LoadGroupMembers(groupe, Cashier);
    QList<Cents> balances;
    for (const GroupMember& member : group.members)
        balances.append(member.balance());
    EXPECT_EQ(balances, QList<Cents>({6000000, 0, 4000000, -500000}));

    RecordGroupPayment(request(10000000, GroupShareMode::SolderParOrdreAlphabetique));
    EXPECT_EQ(receipts(), QStringList({"00002/12 G-ABENA 60000", "00003/12 G-CHOUA 40000"}));
    EXPECT_EQ(standing("G-ABENA"), "1|60000");
    EXPECT_EQ(standing("G-CHOUA"), "1|40000");
}

TEST_F(GroupPaymentTest, ZeroOrMoreThanTheOwingStudentsOweIsRefusedAndNothingIsKept)
{
    for (const Cents montant : {Cents(0), Cents(10000100)}) {
        EXPECT_THROW(RecordGroupPayment(request(montant, GroupShareMode::Proportionnel)), AppError);
        EXPECT_TRUE(receipts().isEmpty());
        EXPECT_FALSE(dataModule->InTransaction());
    }
}

TEST_F(GroupPaymentTest, AFailureOfOneStudentRollsBackTheWholeGroup)
{
    // CHOUA's row disappears from under the form: his payment fails.
    GroupPaymentRequest r = request(7000000, GroupShareMode::SolderParOrdreAlphabetique);
    r.members[2].mat = "G-INCONNU";
    EXPECT_THROW(RecordGroupPayment(r), AppError);
    EXPECT_TRUE(receipts().isEmpty());
    EXPECT_EQ(standing("G-ABENA"), "0|0");
    EXPECT_EQ(year("SELECT COUNT(*) AS n FROM journal").value("n").toInt(), 0);
}

TEST_F(GroupPaymentTest, APaymentForOneStudentBetweenOpeningAndSavingIsTakenIntoAccount)
{
    // The form has read the balances; another cashier then takes 50 000
    // from ABENA before the group payment is saved.
    GroupPaymentRequest group = request(2000000, GroupShareMode::SolderParOrdreAlphabetique);
    PaymentRequest single;
    single.annee = Year;
    single.matricule = "G-ABENA";
    single.login = Cashier;
    single.listeIdFrais = ids({pension});
    single.montant = 50000;
    single.feesShown = FeesAsShown::Read(single.matricule, ParseFeeIdList(single.listeIdFrais));
    ASSERT_EQ(RecordPaymentInTransaction(single).numero, "00002/12");

    const GroupPaymentResult result = RecordGroupPayment(group);
    // ABENA only had 10 000 left: the rest of the payment goes on to CHOUA.
    EXPECT_EQ(receipts(), QStringList({"00002/12 G-ABENA 50000", "00003/12 G-ABENA 10000",
                                       "00004/12 G-CHOUA 10000"}));
    EXPECT_EQ(result.numeros, QStringList({"00003/12", "00004/12"}));
    EXPECT_EQ(standing("G-ABENA"), "1|60000");
}

// A bursar opening the picker before any group exists learns where groups are
// made (a search that finds nothing is no such case), and leaves it with its
// own Fermer button.
TEST_F(GroupPaymentTest, ThePickerWithoutAnyGroupSaysWhereGroupsAreMadeAndClosesOnFermer)
{
    TFormListGroupeEleve picker(session);
    picker.PreparePourVersement();
    picker.show();
    EXPECT_FALSE(picker.LabelAucunGroupe->isVisible());
    picker.EditRecherche->setText("INTROUVABLE");
    EXPECT_TRUE(picker.DBGrid1->isEmpty());
    EXPECT_FALSE(picker.LabelAucunGroupe->isVisible());

    year("UPDATE eleve SET id_groupeeleve = NULL");
    year("DELETE FROM groupeeleve");
    picker.PreparePourVersement();
    EXPECT_TRUE(picker.DBGrid1->isEmpty());
    EXPECT_TRUE(picker.LabelAucunGroupe->isVisible());
    EXPECT_TRUE(picker.LabelAucunGroupe->text().contains("Scolarité > Gestion des groupes d'élèves"));
    picker.grab().save("/tmp/group-picker-without-groups.png");

    picker.BitBtnFermer->click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(GroupPaymentTest, ThePickerOpensThePaymentFormWhichRecordsAndPrintsTheBalance)
{
    TFormListGroupeEleve picker(session);
    picker.PreparePourVersement();
    // Only the group that owes is listed.
    ASSERT_EQ(picker.DBGrid1->result().size(), 1);
    EXPECT_EQ(picker.DBGrid1->text("nom_groupeeleve"), "FAMILLE ABENA");

    ModalDriver driver;
    driver.then([](QDialog* dialog) {
        auto* form = qobject_cast<TFormVersementParGroupe*>(dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->EditNomGroupe->text(), "FAMILLE ABENA");
        EXPECT_EQ(form->JvValidateEditResteAverse->Value(), 9500000);
        EXPECT_EQ(form->JvValidateEditVersement->Value(), 9500000);
        EXPECT_TRUE(form->CheckBoxPrintBilantDetaille->isChecked());
        form->CheckBoxPrintRecu->setChecked(true);
        form->RadioGroupRepartition->SetItemIndex(1);
        form->JvValidateEditVersement->setText("70001");
        form->BitBtn2->click();
    });
    picker.DBGrid1DblClick();
    EXPECT_EQ(driver.unexpected, 0);
    EXPECT_EQ(receipts(), QStringList({"00002/12 G-ABENA 42000", "00003/12 G-CHOUA 28001"}));
    // Nothing had been paid but DIKA's 5 000: no confirmation asked.
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

    // The balance of the group, then the two receipts.
    ASSERT_EQ(previews.size(), 3);
    const ReportPage& page = previews[0].pages.value(0);
    EXPECT_TRUE(page.item("QRLabel1")->text.startsWith("Bilan des versements du groupe FAMILLE ABENA au "));
    QStringList lines;
    for (const ReportPrintedItem& item : page.itemsNamed("QRExprNom"))
        lines.append(item.text);
    EXPECT_EQ(lines, QStringList({"ABENA Jean", "BIYA Jean", "CHOUA Jean", "DIKA Jean"}));
    QStringList reste;
    for (const ReportPrintedItem& item : page.itemsNamed("QRExprReste"))
        reste.append(item.text);
    EXPECT_EQ(reste, QStringList({"18 000,00", "0,00", "11 999,00", "-5 000,00"}));
    EXPECT_EQ(page.item("QRExprTotalVerse")->text, "75 001,00");
    EXPECT_EQ(page.item("QRExprTotalReste")->text, "24 999,00");
}

TEST_F(GroupPaymentTest, TheFormRefusesAPaymentOfZeroOrAboveWhatRemains)
{
    for (const QString& montant : {QString("0"), QString("95000.01")}) {
        TFormVersementParGroupe form(session);
        form.GroupeEleve = std::make_shared<TCGroupeEleve>(groupe, "FAMILLE ABENA");
        form.LoadListeBanque();
        form.initComponents();
        form.JvValidateEditVersement->setText(montant);
        form.BitBtn2->click();
    }
    EXPECT_EQ(messages, QStringList({VersementNul, MontantTropEleve}));
    EXPECT_TRUE(receipts().isEmpty());
}

// A member the cashier may collect nothing from while he owes on fees the
// cashier may not collect shows nothing to pay: the form says why, naming
// him. In a new year no cashier is authorised yet: the whole group is so.
TEST_F(GroupPaymentTest, TheFormSaysWhichMembersOweOnlyFeesTheCashierMayNotCollect)
{
    // BIYA, whose pension was waived, owes the canteen, which the cashier may not collect.
    const Fee cantine = addFee("Cantine", "3000", 2, {"3000"});
    year("DELETE FROM auth_frais WHERE id_frais = ?", {cantine.id});
    owe("G-BIYA", cantine);
    const struct {
        bool noneAuthorised;
        QString told;
        Cents reste;
    } cases[] = {
        {false, FraisNonAutorisesPour({"BIYA Jean"}), 9500000},
        {true, FraisNonAutorisesPour({"ABENA Jean", "BIYA Jean", "CHOUA Jean"}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noneAuthorised);
        if (c.noneAuthorised)
            year("DELETE FROM auth_frais");
        TFormVersementParGroupe form(session);
        form.GroupeEleve = std::make_shared<TCGroupeEleve>(groupe, "FAMILLE ABENA");
        form.LoadListeBanque();
        form.initComponents();
        EXPECT_EQ(form.JvValidateEditResteAverse->Value(), c.reste);
        EXPECT_FALSE(form.LabelFraisNonAutorises->isHidden());
        EXPECT_EQ(form.LabelFraisNonAutorises->text(), c.told);
    }
    // Everyone authorised again: nothing to say.
    year("INSERT INTO auth_frais (id_frais, login_utilisateur) VALUES (?, ?), (?, ?)",
         {pension.id, Cashier, cantine.id, Cashier});
    TFormVersementParGroupe form(session);
    form.GroupeEleve = std::make_shared<TCGroupeEleve>(groupe, "FAMILLE ABENA");
    form.LoadListeBanque();
    form.initComponents();
    EXPECT_TRUE(form.LabelFraisNonAutorises->isHidden());
}

// A large group in a new year, where nobody is authorised yet: the note named
// every member and grew the form (of a fixed size) past the screen's bottom,
// its buttons out of reach. It names ten and counts the others: the form is
// as high for 150 members as for 11.
TEST_F(GroupPaymentTest, TheNoteOfALargeGroupNamesTenAndLeavesTheFormItsHeight)
{
    year("DELETE FROM auth_frais");
    const auto addMembers = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const QString mat = QStringLiteral("G-M%1").arg(i, 3, 10, QLatin1Char('0'));
            addStudent(mat, QStringLiteral("MEMBRE%1").arg(i, 3, 10, QLatin1Char('0')));
            year("UPDATE eleve SET id_groupeeleve = ? WHERE mat = ?", {groupe, mat});
            owe(mat, pension);
        }
    };
    const auto shownHeight = [&](const QString& told) {
        TFormVersementParGroupe form(session);
        form.GroupeEleve = std::make_shared<TCGroupeEleve>(groupe, "FAMILLE ABENA");
        form.LoadListeBanque();
        form.initComponents();
        form.show();
        EXPECT_TRUE(form.LabelFraisNonAutorises->isVisible());
        EXPECT_TRUE(form.LabelFraisNonAutorises->text().contains(told)) << form.LabelFraisNonAutorises->text().toStdString();
        return form.height();
    };
    addMembers(0, 9);
    const int eleven = shownHeight("pour ABENA Jean, CHOUA Jean, MEMBRE000 Jean, MEMBRE001 Jean, MEMBRE002 Jean, "
                                   "MEMBRE003 Jean, MEMBRE004 Jean, MEMBRE005 Jean, MEMBRE006 Jean, "
                                   "MEMBRE007 Jean, et 1 autre :");
    addMembers(9, 148);
    EXPECT_EQ(shownHeight("MEMBRE007 Jean, et 140 autres :"), eleven);
}

// CHOUA taken out of the group at another desk while the form shows the
// group: the refusal used to leave the old total shown, and the next click
// was refused again. The form reads the group again after a refusal.
TEST_F(GroupPaymentTest, AfterARefusalTheFormShowsTheGroupAsStoredAndTheNextTryGoesThrough)
{
    TFormVersementParGroupe form(session);
    form.GroupeEleve = std::make_shared<TCGroupeEleve>(groupe, "FAMILLE ABENA");
    form.LoadListeBanque();
    form.initComponents();
    ASSERT_EQ(form.JvValidateEditResteAverse->Value(), 9500000);
    year("UPDATE eleve SET id_groupeeleve = NULL WHERE mat = 'G-CHOUA'");
    form.JvValidateEditVersement->setText("40000");
    form.BitBtn2->click();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains("n'est plus membre du groupe")) << messages.last().toStdString();
    EXPECT_TRUE(receipts().isEmpty());
    EXPECT_EQ(form.Membres().matricules(), QStringList({"G-ABENA", "G-BIYA", "G-DIKA"}));
    EXPECT_EQ(form.JvValidateEditResteAverse->Value(), 5500000);
    // The amount typed stays.
    EXPECT_EQ(form.JvValidateEditVersement->Value(), 4000000);

    messages.clear();
    form.BitBtn2->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(receipts(), QStringList({"00002/12 G-ABENA 40000"}));
}

// Another cashier takes 50 000 from ABENA while the form shows the group's
// 95 000: the whole amount no longer fits, and the cashier used to read that
// his amount was above what remains. He is told who was paid meanwhile, sees
// what the group owes now, and nothing is recorded.
TEST_F(GroupPaymentTest, AGroupPaymentRefusedOverAMemberPaidMeanwhileSaysSo)
{
    TFormVersementParGroupe form(session);
    form.GroupeEleve = std::make_shared<TCGroupeEleve>(groupe, "FAMILLE ABENA");
    form.LoadListeBanque();
    form.initComponents();
    form.CheckBoxPrintBilantDetaille->setChecked(false);
    ASSERT_EQ(form.JvValidateEditResteAverse->Value(), 9500000);
    form.JvValidateEditVersement->setText("95000");
    PaymentRequest single = PaymentFixture::request("G-ABENA", 50000, ids({pension}));
    ASSERT_EQ(RecordPaymentInTransaction(single).numero, "00002/12");

    form.BitBtn2->click();
    EXPECT_EQ(messages, QStringList({GroupePayeAilleurs({"ABENA Jean"}, FeeAmountText(4500000))}));
    EXPECT_EQ(receipts(), QStringList({"00002/12 G-ABENA 50000"}));
    EXPECT_EQ(form.JvValidateEditResteAverse->Value(), 4500000);
    EXPECT_NE(form.result(), QDialog::Accepted);
}

// Escape used to close the form at once, an amount or a bank reference typed.
TEST_F(GroupPaymentTest, EscapeAsksBeforeThrowingATypedAmountOrReferenceAway)
{
    const struct {
        const char* name;
        QString montant;
        QString reference;
    } cases[] = {{"untouched", {}, {}}, {"amount", "15000", {}}, {"reference", {}, "VR-778"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormVersementParGroupe form(session);
        form.GroupeEleve = std::make_shared<TCGroupeEleve>(groupe, "FAMILLE ABENA");
        form.LoadListeBanque();
        form.initComponents();
        form.show();
        if (!c.montant.isEmpty())
            form.JvValidateEditVersement->setText(c.montant);
        if (!c.reference.isEmpty())
            form.EditReferenceBanque->setText(c.reference);
        messages.clear();
        QTest::keyClick(form.windowHandle(), Qt::Key_Escape);  // asked, the user answers Yes
        const bool typed = !c.montant.isEmpty() || !c.reference.isEmpty();
        EXPECT_EQ(messages, typed ? QStringList{UnsavedWorkGuard::Question} : QStringList{});
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_TRUE(receipts().isEmpty());
}

} // namespace
