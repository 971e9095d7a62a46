/*
 * Edits a fee's label and priority against the record as read. Charger reads the fee into m_lue,
 * shows it and remembers the fields as unchanged. The save button hands save and showSaved to
 * m_save, with a success message built from the trimmed label. save checks the entries, refuses a
 * label another fee already uses, and writes through CatalogueFrais::Modifier with the read
 * record. On failure the fields are refilled, or the dialog closes when the fee is gone.
 */
#include "fees/setup/UniteModifLibelleFrais.h"
#include "forms/ColumnLimits.h"
#include "data/CVFonctions.h"
#include "fees/setup/CatalogueFrais.h"
#include "forms/FeeNumberEdit.h"
#include "fees/setup/FeeSetupChecks.h"
#include "forms/FormSave.h"
#include "forms/FeeSetupWidgets.h"

#include <QLabel>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TModifLibelleFrais::TModifLibelleFrais(QString login, QWidget* parent)
    : QDialog(parent), m_login(std::move(login)), m_save(this)
{
    setObjectName(QStringLiteral("ModifLibelleFrais"));
    EditLibelle = NewFeeEdit(this, QStringLiteral("EditLibelle"), 100);
    LimitToColumn(EditLibelle, QStringLiteral("frais.libelle"));
    // The upper bound 2147483647 is the int maximum, so the int() conversion in save keeps the
    // value.
    JvValidateEditPriorite =
        new TFeeNumberEdit(this, QStringLiteral("JvValidateEditPriorite"), 0, true, 2147483647LL);
    LimitToColumn(JvValidateEditPriorite, QStringLiteral("frais.priorite"));
    JvValidateEditPriorite->setMaximumWidth(100);
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(NewFeeLabel(this, QStringLiteral("Libellé :")), EditLibelle);
    fields->addRow(NewFeeLabel(this, QStringLiteral("Priorité :")), JvValidateEditPriorite);
    LayOutFeeDialog(this, fields, BitBtn1, BitBtn2, QSize(380, 120));

    // These two edits make up the work whose changes are tracked.
    m_fields = EditedFields({EditLibelle, JvValidateEditPriorite});
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TModifLibelleFrais::Charger(int idFrais)
{
    ID_Frais = idFrais;
    // Charger must run before the button is used, because showRead and save dereference m_lue.
    m_lue = CatalogueFrais::Lire(idFrais);
    showRead();
}

void TModifLibelleFrais::showRead()
{
    EditLibelle->setText(m_lue->text(QStringLiteral("libelle")));
    JvValidateEditPriorite->setText(m_lue->text(QStringLiteral("priorite")));
    m_fields.Remember();
}

void TModifLibelleFrais::BitBtn1Click()
{
    const QString libelle = EditLibelle->text().trimmed();
    // The message uses the label as typed at the click, trimmed.
    m_save.Run(TypedWorkSave::Work::Of([this] { return save(); }, [this] { showSaved(); },
                                       QStringLiteral("le frais « %1 » est enregistré.").arg(libelle)));
}

bool TModifLibelleFrais::save()
{
    // A refusal by the checks ends here with false, so nothing counts as saved.
    if (!CheckFeeLabelAndPriority(EditLibelle, JvValidateEditPriorite, this))
        return false;
    bool taken = false;
    const auto save = [&] {
        // The fee may keep its own label.
        taken = CatalogueFrais::LibelleExisteAilleurs(EditLibelle->text(), ID_Frais);
        // The label check and the write run in one save call, so a failure in either gets the same
        // handling.
        if (!taken)
            CatalogueFrais::Modifier(m_login, *m_lue, EditLibelle->text(), int(JvValidateEditPriorite->Scaled()));
    };
    const FormSaveFailure told{.errorPrefix = QStringLiteral("Opération annulée, une erreur s'est produite\r\n"),
                               .parent = this,
                               .duplicateRefusal = TakenFeeLabelRefusal(EditLibelle),
                               .fields = &m_fields,
                               .refill = [this] { Charger(ID_Frais); },
                               // A fee deleted meanwhile: back to the list as it now stands.
                               .afterFailure =
                                   [this] {
                                       if (!m_lue->RereadAfterFailure())
                                           reject();
                                   }};
    if (!SaveFromForm(save, told))
        return false;
    // SaveFromForm does not treat a taken label as an error. It is told here, and returning false
    // keeps the dialog open.
    if (taken)
        RefuseTakenFeeLabel(EditLibelle, this);
    return !taken;
}

void TModifLibelleFrais::showSaved()
{
    PlaySuccessSound();
    // The dialog closes with success only after the sound.
    accept();
}

#include "moc_UniteModifLibelleFrais.cpp"
