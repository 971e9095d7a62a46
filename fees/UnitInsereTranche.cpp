/*
 * Dialog that collects one new instalment (its order, amount and payment deadline) and passes them
 * to the AjouterTranche callback when "Ajouter" is clicked. The amount must pass its own validity
 * test, and the deadline may not fall before dateMin. Either failure shows a message and leaves
 * the dialog open. The dialog writes nothing itself: the callback does the work, and the dialog
 * then accepts.
 */
#include "fees/UnitInsereTranche.h"
#include "fees/FeeNumberEdit.h"
#include "fees/FeeSetupTexts.h"
#include "fees/FeeSetupWidgets.h"
#include "platform/MessageDialogs.h"

#include <QLabel>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormInsereTranche::TFormInsereTranche(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInsereTranche"));
    EditOrdre = NewFeeEdit(this, QStringLiteral("EditOrdre"));
    // Read-only: the order is filled from outside, never typed by the user.
    EditOrdre->setReadOnly(true);
    JvValidateEditMontant = new TFeeNumberEdit(this, QStringLiteral("JvValidateEditMontant"), 2, false);
    JvValidateEditMontant->setMaximumWidth(160);
    DateTimePickerDelaispayement = NewFeeDatePicker(this, QStringLiteral("DateTimePickerDelaispayement"));
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Ajouter"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(NewFeeLabel(this, QStringLiteral("Ordre :")), EditOrdre);
    fields->addRow(NewFeeLabel(this, QStringLiteral("Montant :")), JvValidateEditMontant);
    fields->addRow(NewFeeLabel(this, QStringLiteral("Date limite de Payement :")), DateTimePickerDelaispayement);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(340, 150);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

void TFormInsereTranche::BitBtn1Click()
{
    if (!JvValidateEditMontant->IsValid()) {
        MessageDialogs::Plain(QStringLiteral("Le monatnt saisit est invalide.\r\nBien vouloir recommencer"), this);
        return;
    }
    // Days are compared: the previous instalment's own date is allowed.
    if (DateTimePickerDelaispayement->date() < dateMin) {
        MessageDialogs::Plain(QStringLiteral("Le délais de payement doit être une date après le ")
                                  + FeeDateText(dateMin),
                              this);
        return;
    }
    // When no callback is set, the dialog still accepts but no instalment is passed on.
    if (AjouterTranche)
        AjouterTranche(EditOrdre->text().trimmed(), JvValidateEditMontant->text(),
                       DateTimePickerDelaispayement->date());
    // Reached only when the amount is valid and the deadline is not before dateMin.
    accept();
}
