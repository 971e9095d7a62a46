/*
 * Grants a reduction on one fee to one student. Choosing a fee reads its stored reduction and the
 * student's unpaid amount, and choosing a reason proposes a reduction from them.
 * LoadMotifsReduction should run before LoadFrais, whose last step proposes a reduction only when
 * a reason is chosen. The save checks the entry against the unpaid amount and writes through
 * ReduireFrais::Enregistrer with the reduction as read, then closes.
 */
#include "fees/setup/UniteReduireFais.h"
#include "forms/ColumnLimits.h"
#include "data/RecordLock.h"
#include "data/CVFonctions.h"
#include "data/entities/UnitCMotifReduction.h"
#include "data/entities/UniteCFrais.h"
#include "data/ui/EntityCombos.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupTexts.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormSave.h"
#include "fees/setup/ReduireFrais.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

TFeeNumberEdit* newAmountEdit(QWidget* parent, const QString& name)
{
    auto* edit = new TFeeNumberEdit(parent, name, 2, true);
    LimitToColumn(edit, QStringLiteral("reduction_frais.montant"));
    // Digits, blanks between thousands, and at most two decimals: no sign.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[0-9 ]{0,18}([.,][0-9]{0,2})?$")), edit));
    return edit;
}

} // namespace

TFormReduireFais::TFormReduireFais(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormReduireFais"));
    LabelEleve = NewFeeLabel(this, QString(), QStringLiteral("LabelEleve"));
    ComboBoxFrais = NewFeeComboBox(this, QStringLiteral("ComboBoxFrais"));
    JvValidateEditMontant = newAmountEdit(this, QStringLiteral("JvValidateEditMontant"));
    // The unpaid amount is only shown, never typed.
    JvValidateEditMontant->setReadOnly(true);
    ComboBoxMotifReduction = NewFeeComboBox(this, QStringLiteral("ComboBoxMotifReduction"));
    JvValidateEditReduction = newAmountEdit(this, QStringLiteral("JvValidateEditReduction"));
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));
    // m_nonVerse starts at 0, so no positive reduction can be saved before a fee is read.
    showMontant(0);

    auto* fields = new QGridLayout;
    fields->addWidget(NewFeeLabel(this, QStringLiteral("Sélectionner un Frais :")), 0, 0);
    fields->addWidget(ComboBoxFrais, 0, 1);
    fields->addWidget(NewFeeLabel(this, QStringLiteral("Montant :")), 1, 0);
    fields->addWidget(JvValidateEditMontant, 1, 1);
    fields->addWidget(NewFeeLabel(this, QStringLiteral("Motif :")), 2, 0);
    fields->addWidget(ComboBoxMotifReduction, 2, 1);
    fields->addWidget(NewFeeLabel(this, QStringLiteral("Réduction :")), 3, 0);
    fields->addWidget(JvValidateEditReduction, 3, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelEleve);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(460, 230);

    // The user's choices only: filling a list does not count as a change.
    connect(ComboBoxFrais, &QComboBox::activated, this, [this] { ComboBoxFraisChange(); });
    connect(ComboBoxMotifReduction, &QComboBox::activated, this, [this] { ComboBoxMotifReductionChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // The fee, the reason and the amount chosen are the work Escape, the
    // close button and Fermer ask before they drop.
    new UnsavedWorkGuard(this,
                         UnsavedWorkGuard::OfWidgets({ComboBoxFrais, ComboBoxMotifReduction, JvValidateEditReduction}));
    UnsavedWorkGuard::CloseOnClick(BitBtn2, this);
}

bool TFormReduireFais::LoadMotifsReduction()
{
    // The previous entries are freed before the refill. The method returns whether any reason
    // exists.
    TCMotifReduction::FreeCombobox(ComboBoxMotifReduction);
    TCMotifReduction::LoadComboBox(ComboBoxMotifReduction, m_session.Annee, false);
    Entity::SelectFirstItem(ComboBoxMotifReduction);
    return ComboBoxMotifReduction->count() > 0;
}

void TFormReduireFais::LoadFrais(const QString& Code_Niveau)
{
    // The student's fields must be set before this call, because they feed the label and the fee
    // query.
    LabelEleve->setText(NomPrenom + QStringLiteral("\n") + Classe);
    TCFrais::FreeCombobox(ComboBoxFrais);
    TCFrais::LoadComboBoxByNiveau(ComboBoxFrais, Code_Niveau, m_session.Annee, Matricule, false);
    Entity::SelectFirstItem(ComboBoxFrais);
    // The amount is reset to 0 first, so an empty fee list shows 0 and not the previous fee's
    // amount.
    showMontant(0);
    refreshMontant();
    updateMontantReduction();
}

void TFormReduireFais::ComboBoxFraisChange()
{
    // A failed read leaves m_reductionLue empty, because refreshMontant resets it first; a later
    // save is then refused as deleted elsewhere.
    try {
        refreshMontant();
        updateMontantReduction();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

void TFormReduireFais::ComboBoxMotifReductionChange()
{
    updateMontantReduction();
}

void TFormReduireFais::updateMontantReduction()
{
    // Without a reason, the entry is left as typed. Without a fee, a null fee is passed to
    // ReductionProposee.
    const auto motif = Entity::CurrentObject<TCMotifReduction>(ComboBoxMotifReduction);
    if (!motif)
        return;
    const auto frais = Entity::CurrentObject<TCFrais>(ComboBoxFrais);
    JvValidateEditReduction->setText(
        PaymentAmountText(ReduireFrais::ReductionProposee(*motif, frais.get(), m_nonVerse)));
}

void TFormReduireFais::BitBtn1Click()
{
    const auto motif = Entity::CurrentObject<TCMotifReduction>(ComboBoxMotifReduction);
    const auto frais = Entity::CurrentObject<TCFrais>(ComboBoxFrais);
    if (!motif || !frais)
        return;
    // An empty or malformed entry is no amount: it must not pass for 0, which
    // would remove a reduction granted earlier.
    if (!JvValidateEditReduction->IsValid()) {
        MessageDialogs::Warning(QStringLiteral("Le montant de la réduction n'est pas correct."), this);
        return;
    }
    // The reduction is compared in the same Cents unit as m_nonVerse.
    const Cents reduction = JvValidateEditReduction->Scaled();
    // For example, with 25 000.00 unpaid, 30 000 is refused and 25 000 is accepted.
    if (reduction > m_nonVerse) {
        MessageDialogs::Warning(ReduireFrais::ReductionTropGrande, this);
        return;
    }
    const auto save = [&] {
        // The reduction has no read because the fee's read failed, so the save is refused as a
        // record deleted elsewhere rather than written without a comparison.
        if (!m_reductionLue)
            throw AppError(RecordLock::DeletedElsewhere(QStringLiteral("Cet élève")));
        ReduireFrais::Enregistrer(*frais, Matricule, *motif, reduction, m_session.Login, *m_reductionLue);
    };
    const FormSaveFailure told{.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r"),
                               .parent = this,
                               // A payment recorded meanwhile lowers the unpaid part shown;
                               // a server out of reach leaves it as it was.
                               .afterFailure =
                                   [this] {
                                       try {
                                           refreshMontant();
                                       } catch (const AppError&) {
                                       }
                                   },
                               .failureSound = false};
    if (!SaveFromForm(save, told))
        return;
    PlaySuccessSound();
    // The dialog closes with success once the reduction is stored.
    accept();
}

void TFormReduireFais::refreshMontant()
{
    const auto frais = Entity::CurrentObject<TCFrais>(ComboBoxFrais);
    // The read is reset before reading again, so a failed read leaves no stale value behind.
    m_reductionLue.reset();
    if (!frais)
        return;
    // The stored reduction is read before the unpaid amount; a failure in either propagates to the
    // caller.
    m_reductionLue = ReduireFrais::ReductionLue(frais->GetId(), Matricule);
    showMontant(ReduireFrais::MontantNonVerse(*frais, Matricule));
}

void TFormReduireFais::showMontant(Cents montant)
{
    // m_nonVerse and the shown text are set together here, so the checked amount is the one on
    // screen.
    m_nonVerse = montant;
    JvValidateEditMontant->setText(PaymentAmountText(montant));
}

#include "moc_UniteReduireFais.cpp"
