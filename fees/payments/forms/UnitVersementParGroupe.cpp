/*
 * Records one payment for a student group and closes once it is known recorded. initComponents
 * loads the members and their totals into m_membres, and record sends those same members with the
 * typed amount. BitBtn2Click runs the attempt through m_save, which calls record and can also
 * recover an attempt whose reply was lost. The constructor's lambda finds that attempt by its
 * marks and joins its receipt numbers with ", "; the callbacks split them again on the same
 * separator. finishRecorded then prints the balance and receipts as ticked and accepts the dialog.
 */
#include "fees/payments/forms/UnitVersementParGroupe.h"
#include "fees/payments/engine/PaymentRecorder.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCBanque.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "data/ui/EntityCombos.h"
#include "fees/payments/engine/BalanceQueries.h"
#include "fees/payments/forms/PaymentAmountEdit.h"
#include "fees/payments/forms/PaymentFormWidgets.h"
#include "fees/payments/forms/UnitRecu.h"
#include "fees/payments/reports/imp_bilvers_nivU.h"
#include "forms/FeeSetupTexts.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormSave.h"
#include "platform/report/ReportHooks.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroupBox.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace PaymentEntryRules;

namespace {

// Asked only while the group's already-paid total reads zero (see passesChecks).
const QString ConfirmationGroupe =
    QStringLiteral("Une fois ce versement validé, il ne sera plus possible de réduire les frais pour un elève de "
                   "ce groupe\r\nConfirmez-vous ce versement?");
// Prefix of the error SaveFromForm shows when RecordGroupPayment fails.
const QString EchecGroupe = QStringLiteral("Opération annulée, Une erreur est survenue :\r\n");
// Shown when the balance query returns no row for the group's members.
const QString AucunEleve = QStringLiteral("Aucun élève dans ce groupe");

} // namespace

// The lambda returns nullopt when no group payment carries the marks written; otherwise it returns
// one string of receipt numbers, which BitBtn2Click's callbacks split on the same ", " separator.
TFormVersementParGroupe::TFormVersementParGroupe(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_save(this, [](const QStringList& marksWritten) -> std::optional<QString> {
          const std::optional<QStringList> numeros = GroupPaymentFound(marksWritten);
          if (!numeros)
              return std::nullopt;
          return numeros->join(QStringLiteral(", "));
      })
{
    setObjectName(QStringLiteral("FormVersementParGroupe"));
    // Must run before the guard is built, since the guard is handed the amount and bank reference
    // widgets created here.
    buildWidgets();
    // The form closes itself once the payment is recorded.
    m_unsaved = new UnsavedWorkGuard(this, UnsavedWorkGuard::OfWidgets({JvValidateEditVersement, EditReferenceBanque}));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TFormVersementParGroupe::~TFormVersementParGroupe() = default;

void TFormVersementParGroupe::buildWidgets()
{
    auto* lower = new QHBoxLayout;
    lower->addWidget(buildPaymentBox(), 1);
    lower->addWidget(buildBankBox(), 1);
    auto* buttons = new QHBoxLayout;
    // As the default button, Enter in the dialog validates the payment.
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Valider"));
    BitBtn2->setDefault(true);
    BitBtn3 = NewFeeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("&Fermer"));
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildGroupBox());
    layout->addLayout(lower);
    layout->addWidget(buildOptions());
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TFormVersementParGroupe::buildGroupBox()
{
    QGroupBox* box = NamedGroup(this, QStringLiteral("Groupe d'élèves"));
    EditNomGroupe = ReadOnlyEdit(box, QStringLiteral("EditNomGroupe"));
    JvValidateEditMontantTotalAVerse = ReadOnlyAmount(box, QStringLiteral("JvValidateEditMontantTotalAVerse"));
    JvValidateEditReductionTotal = ReadOnlyAmount(box, QStringLiteral("JvValidateEditReductionTotal"));
    JvValidateEditMontantDejaVerser = ReadOnlyAmount(box, QStringLiteral("JvValidateEditMontantDejaVerser"), PaidColour);
    JvValidateEditResteAverse = ReadOnlyAmount(box, QStringLiteral("JvValidateEditResteAverse"), OwedColour);
    auto* grid = new QGridLayout(box);
    grid->addWidget(NewFeeLabel(box, QStringLiteral("Groupe :")), 0, 0);
    grid->addWidget(EditNomGroupe, 0, 1, 1, 3);
    const std::pair<QString, QWidget*> amounts[] = {
        {QStringLiteral("A verser"), JvValidateEditMontantTotalAVerse},
        {QStringLiteral("Réduction"), JvValidateEditReductionTotal},
        {QStringLiteral("Déjà Versé"), JvValidateEditMontantDejaVerser},
        {QStringLiteral("Reste à verser"), JvValidateEditResteAverse},
    };
    // Two amounts per row: i=0 goes to row 1, columns 0 and 1; i=1 to row 1, columns 2 and 3; i=2
    // and i=3 to row 2 in the same columns.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(NewFeeLabel(box, amounts[i].first), 1 + i / 2, (i % 2) * 2);
        grid->addWidget(amounts[i].second, 1 + i / 2, (i % 2) * 2 + 1);
    }
    // Spans row 3 under the amounts and stays hidden until showTotals finds members with fees the
    // user may not collect.
    LabelFraisNonAutorises = NewFeeLabel(box, QString(), QStringLiteral("LabelFraisNonAutorises"));
    LabelFraisNonAutorises->setWordWrap(true);
    LabelFraisNonAutorises->hide();
    grid->addWidget(LabelFraisNonAutorises, 3, 0, 1, 4);
    return box;
}

QWidget* TFormVersementParGroupe::buildPaymentBox()
{
    QGroupBox* box = NamedGroup(this, QStringLiteral("Montant du Versement"));
    JvValidateEditVersement = new TPaymentAmountEdit(box, QStringLiteral("JvValidateEditVersement"));
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(JvValidateEditVersement);
    return box;
}

QWidget* TFormVersementParGroupe::buildBankBox()
{
    GroupBoxBanque = NewBankChoiceBox(this, ComboBoxBanque, EditReferenceBanque);
    return GroupBoxBanque;
}

QWidget* TFormVersementParGroupe::buildOptions()
{
    auto* options = new QWidget(this);
    RadioGroupRepartition = new RadioGroupBox(
        QStringLiteral("Répartition du versement"),
        {QStringLiteral("Solder le montant restant à payer par élève, par ordre alphabétique des élèves du groupe"),
         QStringLiteral("Répartir ce versement proportionnelement au montant restant à payer pour chaque élève du "
                        "groupe")},
        Qt::Vertical, options);
    RadioGroupRepartition->setObjectName(QStringLiteral("RadioGroupRepartition"));
    CheckBoxPrintBilantDetaille =
        NewFeeCheckBox(options, QStringLiteral("CheckBoxPrintBilantDetaille"),
                       QStringLiteral("Imprimer le bilan détailé des versements pour les élèves de ce groupe"));
    CheckBoxPrintRecu = NewFeeCheckBox(options, QStringLiteral("CheckBoxPrintRecu"),
                                       QStringLiteral("Imprimer un reçu individuel pour chaque élève du groupe"));
    CheckBoxAppercuAvantImpression = NewFeeCheckBox(options, QStringLiteral("CheckBoxAppercuAvantImpression"),
                                                    QStringLiteral("Apperçu avant Impression"));
    // Preview is the default output, for both the balance and the receipts.
    CheckBoxAppercuAvantImpression->setChecked(true);
    auto* layout = new QVBoxLayout(options);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : {static_cast<QWidget*>(RadioGroupRepartition),
                            static_cast<QWidget*>(CheckBoxPrintBilantDetaille),
                            static_cast<QWidget*>(CheckBoxPrintRecu),
                            static_cast<QWidget*>(CheckBoxAppercuAvantImpression)})
        layout->addWidget(widget);
    return options;
}

// GroupeEleve must be set first. showTotals runs before the amount is offered so that the
// remainder read is current; a negative remainder offers 0, for example -500 gives 0.
void TFormVersementParGroupe::initComponents()
{
    EditNomGroupe->setText(GroupeEleve->GetNom());
    showTotals();
    JvValidateEditVersement->SetValue(std::max<Cents>(0, JvValidateEditResteAverse->Value()));
    // Index 0 is the alphabetical settle-in-order mode; record maps only index 1 to the
    // proportional mode.
    RadioGroupRepartition->SetItemIndex(0);
    CheckBoxPrintBilantDetaille->setChecked(true);
    CheckBoxPrintRecu->setChecked(false);
}

// Replaces m_membres, so the members record sends always match the figures on screen; the typed
// amount is left as it is.
void TFormVersementParGroupe::showTotals()
{
    m_membres = LoadGroupMembers(GroupeEleve->GetID(), m_session.Login);
    const Totals totals = m_membres.totals();
    JvValidateEditMontantTotalAVerse->SetValue(totals.aVerser);
    JvValidateEditReductionTotal->SetValue(totals.reduction);
    JvValidateEditMontantDejaVerser->SetValue(totals.dejaVerse);
    JvValidateEditResteAverse->SetValue(totals.resteAVerser());
    // Caps the amount at what the group still owes, as just read.
    JvValidateEditVersement->SetMaximum(totals.resteAVerser());
    LabelFraisNonAutorises->setText(
        m_membres.notCollectable.isEmpty() ? QString() : FraisNonAutorisesPour(m_membres.notCollectable));
    LabelFraisNonAutorises->setVisible(!m_membres.notCollectable.isEmpty());
}

void TFormVersementParGroupe::showStoredGroup()
{
    // A member taken out of the group, or whose fees changed, at another
    // desk: the next try is made on the group as stored, not refused again
    // over the same figures. A server still out of reach keeps the figures
    // shown; the refusal told already what happened.
    try {
        showTotals();
    } catch (const AppError&) {
    }
}

void TFormVersementParGroupe::LoadListeBanque()
{
    LoadBankChoice(m_session.Annee, GroupBoxBanque, ComboBoxBanque, EditReferenceBanque);
}

// Checks run in order: an amount above the remainder, then zero or negative, then first-payment
// confirmation, then the bank. For example, remainder 0 and amount 0 passes the first check and is
// refused as VersementNul.
bool TFormVersementParGroupe::passesChecks(Cents montant, Cents reste)
{
    if (montant > reste) {
        MessageDialogs::Warning(MontantTropEleve, this);
        return false;
    }
    // Nothing to share would make receipts of nothing.
    if (montant <= 0) {
        MessageDialogs::Warning(VersementNul, this);
        return false;
    }
    // Confirmation is asked only when the group has paid nothing yet; cancelling it stops the
    // save.
    if (JvValidateEditMontantDejaVerser->Value() == 0
        && !MessageDialogs::Confirm(ConfirmationGroupe, this))
        return false;
    // An empty text means the bank choice, or the lack of one, is accepted.
    const QString bankRefusal =
        BankRefusal(ChosenBank(GroupBoxBanque, ComboBoxBanque, EditReferenceBanque));
    if (!bankRefusal.isEmpty()) {
        MessageDialogs::Warning(bankRefusal, this);
        return false;
    }
    return true;
}

void TFormVersementParGroupe::BitBtn2Click()
{
    // A try whose outcome the server could not tell is asked about before
    // anything else: held, its receipts are told and nothing is paid again.
    m_save.Run({[this] { record(); },
                [this](const QString& numeros) { finishRecorded(numeros.split(QStringLiteral(", "))); },
                [](const QString& numeros) { return PaymentRecordedUnder(numeros.split(QStringLiteral(", "))); },
                [this] { showTotals(); }});
}

// Returning without a request leaves nothing recorded; the mark ties this attempt to what m_save
// can look up after a lost reply.
void TFormVersementParGroupe::record()
{
    const Cents montant = JvValidateEditVersement->Value();
    if (!passesChecks(montant, JvValidateEditResteAverse->Value()))
        return;
    GroupPaymentRequest request;
    request.annee = m_session.Annee;
    request.login = m_session.Login;
    request.members = m_membres.members;
    request.idGroupe = GroupeEleve->GetID();
    request.montant = montant;
    request.marque = m_save.Mark();
    // Any index other than 1 falls back to alphabetical settling.
    request.mode = RadioGroupRepartition->ItemIndex() == 1 ? GroupShareMode::Proportionnel
                                                           : GroupShareMode::SolderParOrdreAlphabetique;
    // The shared pointer lives until the end of record, so the raw bank pointer in the request
    // stays valid during RecordGroupPayment.
    const auto banque = Entity::CurrentObject<TCBanque>(ComboBoxBanque);
    // A disabled bank box sends no bank and no reference.
    if (GroupBoxBanque->isEnabled()) {
        request.banque = banque.get();
        request.referenceBanque = EditReferenceBanque->text().trimmed();
    }
    GroupPaymentResult result;
    // On failure the error is shown with EchecGroupe and the group is re-read before returning.
    if (!SaveFromForm([&] { result = RecordGroupPayment(request); },
                      {.errorPrefix = EchecGroupe, .parent = this, .afterFailure = [this] { showStoredGroup(); }}))
        return;
    if (!result.payesAilleurs.isEmpty()) {
        // Another desk paid for members since the figures were read: the
        // cashier sees what the group owes now before he tries again.
        PlayFailureSound();
        // Refreshed before the warning, so the remainder quoted is the one just read, not the
        // remainder the cashier typed against.
        showStoredGroup();
        MessageDialogs::Warning(
            GroupePayeAilleurs(result.payesAilleurs, FeeAmountText(JvValidateEditResteAverse->Value())), this);
        return;
    }
    PlaySuccessSound();
    // The payment was found recorded even though the server's reply was lost; the cashier is told
    // its receipt numbers.
    if (result.foundAfterLostReply)
        MessageDialogs::Information(RecordedDespiteLostReply(result.numeros), this);
    finishRecorded(result.numeros);
}

void TFormVersementParGroupe::finishRecorded(const QStringList& numeros)
{
    // One try block: a balance that fails to print also skips the receipts. Either way the dialog
    // is accepted, because the payment is already recorded.
    try {
        if (CheckBoxPrintBilantDetaille->isChecked())
            printBalance();
        if (CheckBoxPrintRecu->isChecked())
            printReceipts(numeros);
    } catch (const AppError& error) {
        // The payment stands; only its papers failed.
        MessageDialogs::Error(EchecImpression + error.message(), this);
    }
    accept();
}

void TFormVersementParGroupe::printBalance()
{
    // Restricted to the group's fees and to the matricules of the members read by showTotals.
    const BoundStatement statement =
        BuildSQLListeSoldeEleves(QString(), QString(), getListeFraisGroupeEleve(GroupeEleve->GetID()),
                                 m_membres.matricules(), false, false, false, false);
    const SqlResult rows = KVDataModule->Year().run(statement.sql, statement.values);
    // Nothing is printed; finishRecorded still accepts the dialog.
    if (rows.isEmpty()) {
        PlayFailureSound();
        MessageDialogs::Error(AucunEleve, this);
        return;
    }
    Timp_bilvers_niv report(m_session.Annee, ReportDataSource::FromResult(rows));
    // The title ends with today's date in day/month/year form.
    report.QRLabel1->setText(QStringLiteral("Bilan des versements du groupe ") + GroupeEleve->GetNom()
                             + QStringLiteral(" au ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    output(report.QuickRep1);
}

void TFormVersementParGroupe::printReceipts(const QStringList& numeros)
{
    // One receipt form serves every number; the reduction reason is cleared so none prints on
    // these receipts.
    TFormRecu recu(m_session.Annee, m_session.Login);
    recu.MotifReduction.clear();
    for (const QString& numero : numeros) {
        recu.ImprimeRecu(numero, false);
        // Each receipt is output on its own, so with preview ticked the cashier closes one preview
        // per student.
        output(recu.QuickRep1);
    }
}

void TFormVersementParGroupe::output(ReportPrintable& document)
{
    if (CheckBoxAppercuAvantImpression->isChecked())
        PreviewModal(document, this);
    else
        PrintDirect(document);
}

void TFormVersementParGroupe::BitBtn3Click()
{
    // The guard asks only when the amount or the bank reference was edited; otherwise the dialog
    // closes directly.
    if (m_unsaved->UserAgreesToClose())
        reject();
}

#include "moc_UnitVersementParGroupe.cpp"
