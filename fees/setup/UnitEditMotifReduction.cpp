/*
 * Creates or edits a reduction reason: its label, its type (variable amount or rate) and its
 * value. Without Charger the dialog creates reasons and stays open, clearing its fields after each
 * one. After Charger it edits that reason, using the record as read (m_lue) for the update, and
 * closes on success. Saves go through m_save, which runs save and then showSaved. RafraichirListe,
 * when set, refreshes the caller's list. Saving is enabled only when the session may change
 * reductions.
 */
#include "fees/setup/UnitEditMotifReduction.h"
#include "forms/ColumnLimits.h"
#include "data/CVFonctions.h"
#include "data/SetupRights.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FormSave.h"
#include "forms/FeeSetupWidgets.h"
#include "fees/setup/GestionMotifReduction.h"
#include "platform/ui/MessageDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString failurePrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");

} // namespace

TFormEditMotifReduction::TFormEditMotifReduction(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_save(this)
{
    setObjectName(QStringLiteral("FormEditMotifReduction"));
    EditMotifReduction = NewFeeEdit(this, QStringLiteral("EditMotifReduction"), 100);
    LimitToColumn(EditMotifReduction, QStringLiteral("motif_reduction.motif"));
    ComboBox1 = NewFeeComboBox(this, QStringLiteral("ComboBox1"));
    ComboBox1->addItems({GestionMotifReduction::MontantVariable, GestionMotifReduction::Pourcentage});
    ComboBox1->setCurrentIndex(0);
    // Rates keep four decimals (0.125); amounts need no more.
    JvValidateEdit1 = new TFeeNumberEdit(this, QStringLiteral("JvValidateEdit1"), 4, true);
    LimitToColumn(JvValidateEdit1, QStringLiteral("motif_reduction.valeurreduction"));
    JvValidateEdit1->setText(QStringLiteral("0"));
    JvValidateEdit1->setMaximumWidth(160);
    // Its text follows the type chosen from the start: the first type is an
    // amount, which a bound of 1 does not describe.
    LabelExplicationReduction = NewFeeLabel(this, QString(), QStringLiteral("LabelExplicationReduction"));
    updateExplicationReduction();
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Enregistrer"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Annuler"));

    auto* fields = new QFormLayout;
    fields->addRow(NewFeeLabel(this, QStringLiteral("Motif :")), EditMotifReduction);
    fields->addRow(NewFeeLabel(this, QStringLiteral("Type Réduction")), ComboBox1);
    fields->addRow(NewFeeLabel(this, QStringLiteral("Valeur réduction")), JvValidateEdit1);
    fields->addRow(QString(), LabelExplicationReduction);
    LayOutFeeDialog(this, fields, BitBtn1, BitBtn2, QSize(460, 170));

    // Rights are checked once, at construction, and not again while the dialog is open.
    BitBtn1->setEnabled(SetupRights::MayChange(session, SetupRights::Reductions));

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { updateExplicationReduction(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

bool TFormEditMotifReduction::Charger(int id)
{
    // A failed lookup also empties UnMotifReduction, which save treats as creating a new reason,
    // so the caller must honour the false result.
    UnMotifReduction = TCMotifReduction::FindByID(id, m_session.Annee);
    if (!UnMotifReduction)
        return false;
    m_lue = GestionMotifReduction::Lire(id);
    // Captures the three widgets so that m_fields can remember the shown values, and so save can
    // pass them to failure handling in edit mode.
    m_fields = EditedFields({EditMotifReduction, ComboBox1, JvValidateEdit1});
    showRead();
    return true;
}

void TFormEditMotifReduction::showRead()
{
    EditMotifReduction->setText(m_lue->text(QStringLiteral("motif")));
    // Any stored type other than MontantVariable is shown as the second item, Pourcentage.
    ComboBox1->setCurrentIndex(
        m_lue->text(QStringLiteral("typeReduction")) == GestionMotifReduction::MontantVariable ? 0 : 1);
    updateExplicationReduction();
    // The value is scaled to four decimals: 0.125 becomes 1250. qRound64 keeps 0.1249999 from
    // truncating to 1249.
    JvValidateEdit1->SetScaled(qRound64(m_lue->value(QStringLiteral("valeurReduction")).toDouble() * 10000.0));
    // Remembered only after every field is filled, so the remembered state is exactly what was
    // read.
    m_fields.Remember();
}

void TFormEditMotifReduction::updateExplicationReduction()
{
    LabelExplicationReduction->setText(ComboBox1->currentIndex() == 0
                                           ? QStringLiteral("Le montant max à réduire du frais")
                                           : QStringLiteral("Le pourcentage de réduction à appliquer au frais "
                                                            "(> 0 et <=1)"));
}

void TFormEditMotifReduction::BitBtn1Click()
{
    const QString motif = EditMotifReduction->text().trimmed();
    m_save.Run(TypedWorkSave::Work::Of([this] { return save(); }, [this] { showSaved(); },
                                       QStringLiteral("le motif de réduction « %1 » est enregistré.").arg(motif),
                                       [this] {
                                           if (RafraichirListe)
                                               RafraichirListe();
                                       }));
}

bool TFormEditMotifReduction::save()
{
    const QString motif = EditMotifReduction->text();
    const QString type = ComboBox1->currentText();
    const double valeur = JvValidateEdit1->Value();
    // 0 when creating; otherwise the reason's own id, which is passed to Verifier with the entered
    // values.
    const int idExclu = UnMotifReduction ? UnMotifReduction->GetId() : 0;
    QString refusal;
    const auto save = [&] {
        // Checked inside the guarded save. A refusal writes nothing, yet SaveFromForm still
        // succeeds, and the refusal is shown afterwards.
        refusal = GestionMotifReduction::Verifier(motif, type, valeur, idExclu);
        if (!refusal.isEmpty())
            return;
        if (!UnMotifReduction)
            GestionMotifReduction::Ajouter(motif, type, valeur, m_session);
        else
            GestionMotifReduction::Modifier(*m_lue, motif, type, valeur, m_session);
    };
    // The same check is repeated and given to SaveFromForm for the duplicate case.
    const auto taken = [&] { return GestionMotifReduction::Verifier(motif, type, valeur, idExclu); };
    const FormSaveFailure told{.errorPrefix = failurePrefix,
                               .parent = this,
                               .duplicateRefusal = {taken},
                               .fields = UnMotifReduction ? &m_fields : nullptr,
                               .refill =
                                   [this] {
                                       if (UnMotifReduction)
                                           Charger(UnMotifReduction->GetId());
                                   },
                               // A reason deleted meanwhile: back to the list as it now stands.
                               .afterFailure =
                                   [this] {
                                       // When the reason can no longer be reread, the dialog
                                       // closes as rejected and the caller's list is left to show
                                       // the current state.
                                       if (m_lue && !m_lue->RereadAfterFailure())
                                           reject();
                                   }};
    if (!SaveFromForm(save, told))
        return false;
    // true only when Verifier refused nothing; a refusal gives the failure sound and message, and
    // the dialog stays open.
    if (refusal.isEmpty())
        return true;
    PlayFailureSound();
    MessageDialogs::Error(refusal, this);
    return false;
}

void TFormEditMotifReduction::showSaved()
{
    // In edit mode, success closes the dialog as accepted.
    if (UnMotifReduction) {
        PlaySuccessSound();
        accept();
        return;
    }
    // Ready for the next reason.
    EditMotifReduction->clear();
    // currentIndexChanged fires only if the rate type was selected; the explanation label then
    // returns to the amount text as well.
    ComboBox1->setCurrentIndex(0);
    JvValidateEdit1->setText(QStringLiteral("0"));
    // Refreshed after each created reason, so the new one appears while the dialog stays open.
    if (RafraichirListe)
        RafraichirListe();
}

#include "moc_UnitEditMotifReduction.cpp"
