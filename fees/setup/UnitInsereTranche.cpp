/*
 * Checks one instalment typed by the user and hands it back through AjouterTranche before closing.
 * The creation form fills in the label, the proposed amount and the minimum date before showing
 * the dialog. Only the amount and the date are checked here; the total is checked when the fee is
 * saved.
 */
#include "fees/setup/UnitInsereTranche.h"
#include "forms/ColumnLimits.h"
#include "forms/FeeNumberEdit.h"
#include "fees/setup/FeeSetupChecks.h"
#include "forms/FeeSetupWidgets.h"
#include "platform/ui/MessageDialogs.h"

#include <QLabel>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TFormInsereTranche::TFormInsereTranche(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInsereTranche"));
    EditOrdre = NewFeeEdit(this, QStringLiteral("EditOrdre"));
    // The label comes from the creation form, from the instalment's position, and cannot be typed.
    EditOrdre->setReadOnly(true);
    JvValidateEditMontant = new TFeeNumberEdit(this, QStringLiteral("JvValidateEditMontant"), 2, false);
    LimitToColumn(JvValidateEditMontant, QStringLiteral("tranche.montant"));
    JvValidateEditMontant->setMaximumWidth(160);
    DateTimePickerDelaispayement = NewFeeDatePicker(this, QStringLiteral("DateTimePickerDelaispayement"));
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Ajouter"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(NewFeeLabel(this, QStringLiteral("Ordre :")), EditOrdre);
    fields->addRow(NewFeeLabel(this, QStringLiteral("Montant :")), JvValidateEditMontant);
    fields->addRow(NewFeeLabel(this, QStringLiteral("Date limite de Payement :")), DateTimePickerDelaispayement);
    LayOutFeeDialog(this, fields, BitBtn1, BitBtn2, QSize(340, 150));

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TFormInsereTranche::BitBtn1Click()
{
    // An invalid amount keeps the dialog open for another try.
    if (!JvValidateEditMontant->IsValid()) {
        MessageDialogs::Plain(QStringLiteral("Le monatnt saisit est invalide.\r\nBien vouloir recommencer"), this);
        return;
    }
    // The previous instalment's own date is allowed.
    if (!CheckFeeDueDate(DateTimePickerDelaispayement, dateMin, this))
        return;
    // Without a callback the instalment goes nowhere, yet the dialog still closes as accepted.
    if (AjouterTranche)
        AjouterTranche(EditOrdre->text().trimmed(), JvValidateEditMontant->Scaled(),
                       DateTimePickerDelaispayement->date());
    accept();
}

#include "moc_UnitInsereTranche.cpp"
