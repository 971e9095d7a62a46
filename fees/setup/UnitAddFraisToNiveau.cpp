/*
 * Dialog attaching a catalogue fee to a level. The Valider button hands save and showSaved to
 * m_save. save calls ParametrageFraisParNiveau::AttacherFrais through SaveFromForm, and showSaved
 * closes the dialog as accepted. The caller must set CNiveau, LiensLus and Login before the button
 * is pressed.
 */
#include "fees/setup/UnitAddFraisToNiveau.h"
#include "data/CVFonctions.h"
#include "data/entities/UniteCFrais.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormSave.h"
#include "forms/FeeSetupWidgets.h"
#include "fees/setup/ParametrageFraisParNiveau.h"
#include "platform/ui/MessageDialogs.h"

#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

TFormAddFraisToNiveau::TFormAddFraisToNiveau(const QString& annee, QWidget* parent)
    : QDialog(parent), m_annee(annee), m_save(this)
{
    setObjectName(QStringLiteral("FormAddFraisToNiveau"));
    ComboBoxFrais = NewFeeComboBox(this, QStringLiteral("ComboBoxFrais"));
    CheckBoxOptionnel = NewFeeCheckBox(this, QStringLiteral("CheckBoxOptionnel"), QStringLiteral("Optionnel"));
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Valider"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* fields = new QFormLayout;
    fields->addRow(NewFeeLabel(this, QStringLiteral("Frais :")), ComboBoxFrais);
    fields->addRow(QString(), CheckBoxOptionnel);
    LayOutFeeDialog(this, fields, BitBtn1, BitBtn2, QSize(380, 120));

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TFormAddFraisToNiveau::BitBtn1Click()
{
    // Read before the save so that the success text names the fee that was chosen.
    const QString libelle = ComboBoxFrais->currentText();
    m_save.Run(TypedWorkSave::Work::Of([this] { return save(); }, [this] { showSaved(); },
                                       QStringLiteral("le frais « %1 » est rattaché au niveau.").arg(libelle)));
}

bool TFormAddFraisToNiveau::save()
{
    const std::shared_ptr<TCFrais> frais = Entity::CurrentObject<TCFrais>(ComboBoxFrais);
    // A missing level or missing read links gives the same message as a missing fee, and nothing
    // is written.
    if (!frais || !CNiveau || !LiensLus) {
        MessageDialogs::Plain(QStringLiteral("Aucune Frais sélectionnée"), this);
        return false;
    }
    // Only read after SaveFromForm succeeds, by which time attach has replaced it with
    // AttacherFrais's answer.
    auto outcome = ParametrageFraisParNiveau::Rattachement::Rattache;
    const auto attach = [&] {
        outcome = ParametrageFraisParNiveau::AttacherFrais(frais->GetId(), CNiveau->GetCode(),
                                                           CheckBoxOptionnel->isChecked(), m_annee, Login, *LiensLus);
    };
    // Another workstation attached the same fee a moment ago: the level holds
    // it once, and its students owe it once.
    const FormSaveFailure told{
        .errorPrefix = QStringLiteral("Opération annulée, Une erreur est survenue : \r\n"),
        .parent = this,
        .duplicateRefusal = {QStringLiteral("Ce frais est déjà rattaché à ce niveau."), MessageKind::Plain}};
    // A duplicate refusal, such as another desk having attached the same fee, is shown with the
    // plain "already attached" text instead of the error prefix.
    if (!SaveFromForm(attach, told))
        return false;
    // AttacherFrais wrote nothing in this case without raising an error, so the dialog treats it
    // as a failure and stays open.
    if (outcome == ParametrageFraisParNiveau::Rattachement::PlusieursLiensAnnules) {
        MessageDialogs::Plain(QStringLiteral("Impossible de valider cette opération. Un problème est survenu.\r\n"
                                             "Plusieurs lignes pour une requête qui doit retourner une seule."),
                              this);
        return false;
    }
    return true;
}

void TFormAddFraisToNiveau::showSaved()
{
    PlaySuccessSound();
    accept();
}

#include "moc_UnitAddFraisToNiveau.cpp"
