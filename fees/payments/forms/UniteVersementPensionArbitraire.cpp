#include "fees/payments/forms/UniteVersementPensionArbitraire.h"
#include "data/RecordLock.h"
#include "data/CVFonctions.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/entities/UniteCBanque.h"
#include "data/entities/UniteCFrais.h"
#include "data/UnitParametres.h"
#include "data/ui/EntityCombos.h"
#include "fees/payments/forms/PaymentAmountEdit.h"
#include "fees/payments/forms/PaymentFormWidgets.h"
#include "fees/payments/engine/PaymentRecorder.h"
#include "fees/payments/forms/ReceiptPrint.h"
#include "forms/FeeSetupTexts.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "fees/setup/ReduireFrais.h"
#include "platform/report/ReportHooks.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace PaymentEntryRules;

TVersementPensionArbitraire::TVersementPensionArbitraire(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("VersementPensionArbitraire"));
    QFont font(QStringLiteral("TeX Gyre Pagella"), 10);
    font.setBold(true);
    setFont(font);
    buildWidgets();
    connectEvents();
    m_unsaved = new UnsavedWorkGuard(this, UnsavedWorkGuard::OfWidgets({JvValidateEditVersement, EditReferenceBanque}));
}

TVersementPensionArbitraire::~TVersementPensionArbitraire() = default;

QString TVersementPensionArbitraire::parametre(const QString& nom, const QString& defaut) const
{
    return TParametre::GetParamValueText(m_session.Annee, nom, defaut);
}

void TVersementPensionArbitraire::initComponents()
{
    EditNomPrenom->setText(Matricule + QStringLiteral(" -- ") + Nom + QLatin1Char(' ') + Prenom);
    EditClasseMatricule->setText(Classe);
    CheckBoxNewReduction->setChecked(false);
    loadStudent();
    CheckBoxAPpercuAvantImpression->setChecked(true);
}

// Every list and figure the form shows of him, read from the server: when it
// opens, and again when a payment is refused because another desk changed
// him meanwhile, so that nothing shown afterwards is what was read before.
void TVersementPensionArbitraire::loadStudent()
{
    loadReductionFees();
    readAccount();
    showTotals();
    offerRemainingAmount();
    // What was paid decides whether a reduction may still be applied.
    const bool reductionAllowed =
        ReductionAllowed(m_session.Droits.contains(DroitReduction),
                         parametre(ParamReductionApresVersement, QStringLiteral("0")), m_totals.dejaVerse);
    CheckBoxNewReduction->setEnabled(reductionAllowed);
    if (!reductionAllowed)
        CheckBoxNewReduction->setChecked(false);
    CheckBoxNewReductionClick();
}

// The fees a reduction may go to, the one chosen kept while he still holds it.
void TVersementPensionArbitraire::loadReductionFees()
{
    const auto chosen = Entity::CurrentObject<TCFrais>(ComboBoxFraisReduction);
    const int chosenId = chosen ? chosen->GetId() : 0;
    FreeComboBoxObjects(ComboBoxFraisReduction);
    TCFrais::LoadComboBoxByNiveau(ComboBoxFraisReduction, Code_Niveau, m_session.Annee, Matricule, false);
    Entity::SelectObject<TCFrais>(ComboBoxFraisReduction,
                                  [chosenId](const TCFrais& frais) { return frais.GetId() == chosenId; });
    if (ComboBoxFraisReduction->currentIndex() < 0)
        Entity::SelectFirstItem(ComboBoxFraisReduction);
    // The cap is what remains of the fee, whether the cashier has touched
    // the list yet or not.
    JvValidateEditMontantFraisReduction->SetValue(0);
    ComboBoxFraisReductionChange();
}

void TVersementPensionArbitraire::readAccount()
{
    // His figures and the fees they stand on, of one moment: the payment
    // compares those fees under his lock.
    const ShownAccount shown = LoadShownAccount(Code_Niveau, Matricule, ListeIdFrais);
    m_fees = shown.fees;
    m_totals = shown.totals;
    readResteDu();
}

void TVersementPensionArbitraire::readResteDu()
{
    m_resteDu = ResteDuSurSesFrais(Matricule, ListeIdFrais);
}

void TVersementPensionArbitraire::showTotals()
{
    JvValidateEditMontantTotalAVerse->SetValue(m_totals.aVerser);
    JvValidateEditReductionTotal->SetValue(m_totals.reduction);
    JvValidateEditMontantDejaVerser->SetValue(m_totals.dejaVerse);
    JvValidateEditResteAverse->SetValue(m_totals.resteAVerser());
    // The form collects only the fees listed; the cashier still learns the
    // rest, which the receipt's balance tells the parent.
    const QString reste = ResteSurTousSesFraisTexte(m_resteDu, m_totals.resteAVerser(), FeeAmountText);
    LabelResteTousFrais->setText(reste);
    LabelResteTousFrais->setVisible(!reste.isEmpty());
}

void TVersementPensionArbitraire::offerRemainingAmount()
{
    const Cents reste = std::max<Cents>(0, m_totals.resteAVerser());
    JvValidateEditVersement->SetMaximum(m_totals.resteAVerser());
    JvValidateEditVersement->SetValue(reste);
}

void TVersementPensionArbitraire::LoadListeBanque()
{
    LoadBankChoice(m_session.Annee, GroupBoxBanque, ComboBoxBanque, EditReferenceBanque);
}

void TVersementPensionArbitraire::CheckBoxNewReductionClick()
{
    const bool enabled = CheckBoxNewReduction->isChecked() && ComboBoxMotifReduction->count() > 0;
    for (QWidget* widget : {static_cast<QWidget*>(ComboBoxFraisReduction),
                            static_cast<QWidget*>(JvValidateEditMontantFraisReduction),
                            static_cast<QWidget*>(JvValidateEditNewReduction),
                            static_cast<QWidget*>(ComboBoxMotifReduction),
                            static_cast<QWidget*>(BitBtnAppliquerNewReduction)})
        widget->setEnabled(enabled);
}

void TVersementPensionArbitraire::ComboBoxFraisReductionChange()
{
    const auto frais = Entity::CurrentObject<TCFrais>(ComboBoxFraisReduction);
    m_reductionLue.reset();
    if (frais) {
        m_reductionLue = ReduireFrais::ReductionLue(frais->GetId(), Matricule);
        JvValidateEditMontantFraisReduction->SetValue(ReduireFrais::MontantNonVerse(*frais, Matricule));
    }
    updateMontantReduction();
}

void TVersementPensionArbitraire::ComboBoxMotifReductionChange()
{
    updateMontantReduction();
}

void TVersementPensionArbitraire::updateMontantReduction()
{
    const auto motif = Entity::CurrentObject<TCMotifReduction>(ComboBoxMotifReduction);
    if (!motif)
        return;
    const Cents plafond = JvValidateEditMontantFraisReduction->Value();
    const auto frais = Entity::CurrentObject<TCFrais>(ComboBoxFraisReduction);
    JvValidateEditNewReduction->SetMaximum(plafond);
    JvValidateEditNewReduction->SetValue(ReduireFrais::ReductionProposee(*motif, frais.get(), plafond));
}

void TVersementPensionArbitraire::BitBtnAppliquerNewReductionClick()
{
    const auto motif = Entity::CurrentObject<TCMotifReduction>(ComboBoxMotifReduction);
    const auto frais = Entity::CurrentObject<TCFrais>(ComboBoxFraisReduction);
    if (!motif || !frais)
        return;
    if (!JvValidateEditNewReduction->IsValid()) {
        MessageDialogs::Warning(ReductionIncorrecte, this);
        return;
    }
    const Cents montant = JvValidateEditNewReduction->Value();
    if (montant > JvValidateEditMontantFraisReduction->Value()) {
        MessageDialogs::Warning(ReduireFrais::ReductionTropGrande, this);
        return;
    }
    grantReduction(*frais, *motif, montant);
}

void TVersementPensionArbitraire::grantReduction(const TCFrais& frais, const TCMotifReduction& motif, Cents montant)
{
    const auto save = [&] {
        if (!m_reductionLue)
            throw AppError(RecordLock::DeletedElsewhere(QStringLiteral("Cet élève")));
        ReduireFrais::Enregistrer(frais, Matricule, motif, montant, m_session.Login, *m_reductionLue);
        // His rows changed here: the payment compares his fees with these.
        readAccount();
    };
    // What is stored now is what the next save compares with.
    if (!SaveFromForm(save, {.errorPrefix = EchecOperation,
                             .parent = this,
                             .afterFailure = [this] { ComboBoxFraisReductionChange(); },
                             .failureSound = false}))
        return;
    m_reductionLue = ReduireFrais::ReductionLue(frais.GetId(), Matricule);
    showTotals();
    offerRemainingAmount();
    // The reduction is saved and the amount offered anew: nothing typed yet.
    m_unsaved->MarkSaved();
}

BankEntry TVersementPensionArbitraire::bankEntry() const
{
    return ChosenBank(GroupBoxBanque, ComboBoxBanque, EditReferenceBanque);
}

bool TVersementPensionArbitraire::passesSaveChecks(Cents montant)
{
    const QString refusal = SaveRefusal(montant, m_totals.resteAVerser(), bankEntry());
    if (!refusal.isEmpty()) {
        MessageDialogs::Warning(refusal, this);
        return false;
    }
    if (AsksFirstPaymentConfirmation(parametre(ParamReductionApresVersement, QStringLiteral("0")),
                                     m_totals.dejaVerse)
        && !MessageDialogs::Confirm(ConfirmationPremierVersement, this))
        return false;
    const QString nothing = NothingToRecord(Matricule, ListeIdFrais);
    if (!nothing.isEmpty()) {
        MessageDialogs::Warning(nothing, this);
        return false;
    }
    return true;
}

// Another workstation may have paid for him since the form read his totals:
// an amount that no longer fits is refused for that reason, with what remains
// now shown, rather than with the form's old remainder.
bool TVersementPensionArbitraire::refusedAsPaidMeanwhile(Cents montant)
{
    const Totals now = LoadTotals(Code_Niveau, Matricule, ListeIdFrais);
    if (now.dejaVerse == m_totals.dejaVerse || (montant <= now.resteAVerser() && now.resteAVerser() > 0))
        return false;
    showPaidMeanwhile();
    return true;
}

void TVersementPensionArbitraire::showPaidMeanwhile()
{
    RunGuarded(this, [this] { loadStudent(); });
    MessageDialogs::Warning(PayeAilleurs(FeeAmountText(std::max<Cents>(0, m_totals.resteAVerser()))), this);
}

// Another desk gave him a fee, withdrew one or changed one since the form
// read his: he is shown as stored now, with the fees he now holds that the
// cashier may collect (as the form is opened), what is left to pay offered anew.
void TVersementPensionArbitraire::showFeesChanged(const QString& refusal)
{
    RunGuarded(this, [this] {
        // None left: the list stays (an empty one would mean every fee), and
        // the next save is told that nothing remains to record.
        const QString collectable =
            TCFrais::ListeFraisToListeStringId(TCFrais::GetFraisToPay(m_session.Login, Matricule));
        if (!collectable.trimmed().isEmpty())
            ListeIdFrais = collectable;
        loadStudent();
    });
    PlayFailureSound();
    MessageDialogs::Warning(refusal, this);
}

void TVersementPensionArbitraire::BitBtn2Click()
{
    const Cents montant = JvValidateEditVersement->Value();
    PaymentReceipt receipt;
    bool checksPassed = false;
    const auto save = [&] {
        if (refusedAsPaidMeanwhile(montant) || !passesSaveChecks(montant))
            return;
        checksPassed = true;
        receipt = recordPayment(montant);
    };
    // A payment that failed closes the form: the cashier opens it again on
    // the student as stored then.
    if (!SaveFromForm(save, {.errorPrefix = EchecOperation, .parent = this, .afterFailure = [this] { reject(); }})
        || !checksPassed)
        return;
    // Saved a moment ago by the same login: a second click, or a second
    // workstation of the same cashier. Nothing to say; the form stays.
    if (receipt.outcome == PaymentReceipt::Outcome::SavedTooRecently)
        return;
    if (receipt.outcome == PaymentReceipt::Outcome::NothingOpen) {
        MessageDialogs::Warning(AucunFraisOuvert, this);
        return;
    }
    if (receipt.outcome == PaymentReceipt::Outcome::PaidMeanwhile) {
        showPaidMeanwhile();
        return;
    }
    if (receipt.outcome == PaymentReceipt::Outcome::FeesChanged) {
        showFeesChanged(receipt.refusal);
        return;
    }
    PlaySuccessSound();
    if (receipt.foundAfterLostReply)
        MessageDialogs::Information(RecordedDespiteLostReply({receipt.numero}), this);
    printReceipt(receipt.numero, receipt.motifsReduction);
    accept();
}

PaymentReceipt TVersementPensionArbitraire::recordPayment(Cents montant)
{
    PaymentRequest request;
    request.annee = m_session.Annee;
    request.matricule = Matricule;
    request.login = m_session.Login;
    request.listeIdFrais = ListeIdFrais;
    request.montant = FromCents(montant);
    request.refuserSiRecuRecent = true;
    request.dejaVerseLu = m_totals.dejaVerse;
    request.feesShown = m_fees;
    request.journalNomPrenom = EditNomPrenom->text().trimmed();
    request.journalClasse = Classe;
    request.journalMontant = PaymentAmountText(montant);
    const auto banque = Entity::CurrentObject<TCBanque>(ComboBoxBanque);
    if (GroupBoxBanque->isEnabled()) {
        request.banque = banque.get();
        request.referenceBanque = EditReferenceBanque->text().trimmed();
    }
    // Its own transaction, tried again when it meets another cashier's; on
    // failure nothing is kept and the student's row is not left locked.
    return RecordPaymentInTransaction(request);
}

void TVersementPensionArbitraire::printReceipt(const QString& numero, const QString& motifs)
{
    try {
        // A5, or twice on one A4 sheet; the copies live only for this print.
        ReceiptPrint recu(m_session.Annee, m_session.Login);
        output(recu.Prepare(numero, false, motifs));
    } catch (const AppError& error) {
        MessageDialogs::Error(EchecImpression + error.message(), this);
    }
}

void TVersementPensionArbitraire::output(ReportPrintable& document)
{
    if (CheckBoxAPpercuAvantImpression->isChecked())
        PreviewModal(document, this);
    else
        PrintDirect(document);
}

void TVersementPensionArbitraire::BitBtn3Click()
{
    if (m_unsaved->UserAgreesToClose())
        reject();
}

void TVersementPensionArbitraire::connectEvents()
{
    connect(CheckBoxNewReduction, &QCheckBox::toggled, this, [this](bool ticked) {
        // Without a reason there is nothing to apply: the cashier learns where they are made.
        if (ticked && ComboBoxMotifReduction->count() == 0) {
            MessageDialogs::Warning(AucunMotifReduction, this);
            CheckBoxNewReduction->setChecked(false);
            return;
        }
        CheckBoxNewReductionClick();
    });
    // The cashier's choices only: filling a list is no change.
    connect(ComboBoxFraisReduction, &QComboBox::activated, this, [this] { ComboBoxFraisReductionChange(); });
    connect(ComboBoxMotifReduction, &QComboBox::activated, this, [this] { ComboBoxMotifReductionChange(); });
    connect(BitBtnAppliquerNewReduction, &QPushButton::clicked, this,
            [this] { BitBtnAppliquerNewReductionClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

#include "moc_UniteVersementPensionArbitraire.cpp"
