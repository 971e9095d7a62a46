#include "fees/setup/UniteModifLibelleFrais.h"
#include "data/CVFonctions.h"
#include "fees/setup/CatalogueFrais.h"
#include "forms/FeeNumberEdit.h"
#include "fees/setup/FeeSetupChecks.h"
#include "forms/FeeSetupSave.h"
#include "forms/FeeSetupWidgets.h"
#include "platform/sql/AppError.h"

#include <QLabel>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TModifLibelleFrais::TModifLibelleFrais(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModifLibelleFrais"));
    EditLibelle = NewFeeEdit(this, QStringLiteral("EditLibelle"), 100);
    JvValidateEditPriorite =
        new TFeeNumberEdit(this, QStringLiteral("JvValidateEditPriorite"), 0, true, 2147483647LL);
    JvValidateEditPriorite->setMaximumWidth(100);
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(NewFeeLabel(this, QStringLiteral("Libellé :")), EditLibelle);
    fields->addRow(NewFeeLabel(this, QStringLiteral("Priorité :")), JvValidateEditPriorite);
    LayOutFeeDialog(this, fields, BitBtn1, BitBtn2, QSize(380, 120));

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TModifLibelleFrais::BitBtn1Click()
{
    if (!CheckFeeLabelAndPriority(EditLibelle, JvValidateEditPriorite, this))
        return;
    try {
        // The fee may keep its own label.
        if (CatalogueFrais::LibelleExisteAilleurs(EditLibelle->text(), ID_Frais)) {
            RefuseTakenFeeLabel(EditLibelle, this);
            return;
        }
        CatalogueFrais::Modifier(ID_Frais, EditLibelle->text(), int(JvValidateEditPriorite->Scaled()));
    } catch (const AppError& error) {
        ShowFeeSetupFailure(QStringLiteral("Opération annulée, une erreur s'est produite\r\n"), error, this);
        return;
    }
    PlaySuccessSound();
    accept();
}
