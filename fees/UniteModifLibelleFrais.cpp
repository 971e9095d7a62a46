/*
 * Dialog that renames the catalogue fee whose id is in ID_Frais and sets its priority. Saving
 * checks, in this order, that the label is not blank, that the priority is valid, and that no
 * other fee carries the label. Only then does it call CatalogueFrais::Modifier. A data error goes
 * to ShowFeeSetupFailure, which rolls back whatever is open and reports it; success plays the
 * sound and accepts.
 */
#include "fees/UniteModifLibelleFrais.h"
#include "data/CVFonctions.h"
#include "fees/CatalogueFrais.h"
#include "fees/FeeNumberEdit.h"
#include "fees/FeeSetupSave.h"
#include "fees/FeeSetupWidgets.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"

#include <QLabel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TModifLibelleFrais::TModifLibelleFrais(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModifLibelleFrais"));
    // Labels are capped at 100 characters.
    EditLibelle = NewFeeEdit(this, QStringLiteral("EditLibelle"), 100);
    JvValidateEditPriorite =
        new TFeeNumberEdit(this, QStringLiteral("JvValidateEditPriorite"), 0, true, 2147483647LL);
    JvValidateEditPriorite->setMaximumWidth(100);
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(NewFeeLabel(this, QStringLiteral("Libellé :")), EditLibelle);
    fields->addRow(NewFeeLabel(this, QStringLiteral("Priorité :")), JvValidateEditPriorite);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(380, 120);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

void TModifLibelleFrais::BitBtn1Click()
{
    if (EditLibelle->text().trimmed().isEmpty()) {
        MessageDialogs::Error(QStringLiteral("Veuillez indiquer le libéllé de ce frais"), this);
        return;
    }
    if (!JvValidateEditPriorite->IsValid()) {
        MessageDialogs::Plain(QStringLiteral("La priorité est Invalide"), this);
        JvValidateEditPriorite->setFocus();
        return;
    }
    try {
        // The fee may keep its own label.
        if (CatalogueFrais::LibelleExisteAilleurs(EditLibelle->text(), ID_Frais)) {
            MessageDialogs::Plain(QStringLiteral("Il existe déjà un frais avec ce libellé. \r\n"
                                                 "Bien vouloir modifier le libellé saisie."),
                                  this);
            EditLibelle->setFocus();
            return;
        }
        CatalogueFrais::Modifier(ID_Frais, EditLibelle->text(), int(JvValidateEditPriorite->Scaled()));
    } catch (const AppError& error) {
        // Returning without accept keeps the dialog open with the user's entries, so the save can
        // be tried again.
        ShowFeeSetupFailure(QStringLiteral("Opération annulée, une erreur s'est produite\r\n"), error, this);
        return;
    }
    // Reached only when both the duplicate check and the update succeeded.
    PlaySuccessSound();
    accept();
}
