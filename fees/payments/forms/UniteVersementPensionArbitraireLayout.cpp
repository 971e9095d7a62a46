// The widgets of the payment entry form and where they sit: the student on
// top, the reduction beside the student's totals, the amount beside the bank,
// the commands at the bottom.
#include "fees/payments/forms/PaymentAmountEdit.h"
#include "fees/payments/forms/PaymentFormWidgets.h"
#include "fees/payments/forms/UniteVersementPensionArbitraire.h"
#include "forms/FeeSetupWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

// Each build call assigns the public widget pointers of its group, so this must run before
// anything reads them. In the middle and lower rows, the stretch factors 3 and 2 give the
// reduction and payment groups three fifths of the width and the totals and bank groups two
// fifths.
void TVersementPensionArbitraire::buildWidgets()
{
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildReductionGroup(), 3);
    middle->addWidget(buildTotalsGroup(), 2);
    auto* lower = new QHBoxLayout;
    lower->addWidget(buildPaymentGroup(), 3);
    lower->addWidget(buildBankGroup(), 2);
    // Built on the dialog, this layout becomes the dialog's layout; the row layouts and groups
    // added to it are reparented to the dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildStudentGroup());
    layout->addLayout(middle);
    layout->addLayout(lower);
    layout->addLayout(buildButtonRow());
    // A fixed border: the form keeps the size its contents ask for.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Two read-only lines, name and then class with matricule, with their labels in column 0; column 1
// stretches, so the lines take any extra width.
QWidget* TVersementPensionArbitraire::buildStudentGroup()
{
    QGroupBox* box = NamedGroup(this, QStringLiteral("Identification de l'élève"));
    EditNomPrenom = ReadOnlyEdit(box, QStringLiteral("EditNomPrenom"));
    EditClasseMatricule = ReadOnlyEdit(box, QStringLiteral("EditClasseMatricule"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(NewFeeLabel(box, QStringLiteral("Elève :")), 0, 0);
    grid->addWidget(EditNomPrenom, 0, 1);
    grid->addWidget(NewFeeLabel(box, QStringLiteral("Classe :")), 1, 0);
    grid->addWidget(EditClasseMatricule, 1, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

// Row 0 holds the checkbox across all three columns; row 1 the fee and its amount; row 2 the
// reason across columns 1 and 2; row 3 the reduction amount; row 4 the apply button, right-aligned
// under columns 1 and 2. Column 1 takes the extra width.
QWidget* TVersementPensionArbitraire::buildReductionGroup()
{
    QGroupBox* box = NamedGroup(this, QStringLiteral("Réduction"));
    CheckBoxNewReduction =
        NewFeeCheckBox(box, QStringLiteral("CheckBoxNewReduction"), QStringLiteral("Appliquer une réduction"));
    ComboBoxFraisReduction = NewFeeComboBox(box, QStringLiteral("ComboBoxFraisReduction"));
    ComboBoxFraisReduction->setMinimumWidth(190);
    JvValidateEditMontantFraisReduction = ReadOnlyAmount(box, QStringLiteral("JvValidateEditMontantFraisReduction"));
    JvValidateEditMontantFraisReduction->setMinimumWidth(110);
    ComboBoxMotifReduction = NewFeeComboBox(box, QStringLiteral("ComboBoxMotifReduction"));
    // This is the group's only editable amount, so it is built directly rather than through
    // ReadOnlyAmount, unlike the fee's amount beside it.
    JvValidateEditNewReduction = new TPaymentAmountEdit(box, QStringLiteral("JvValidateEditNewReduction"));
    BitBtnAppliquerNewReduction = NewFeeButton(box, QStringLiteral("BitBtnAppliquerNewReduction"),
                                               QStringLiteral("Appliquer la réduction"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(CheckBoxNewReduction, 0, 0, 1, 3);
    grid->addWidget(NewFeeLabel(box, QStringLiteral("Sélectionner un Frais :")), 1, 0);
    grid->addWidget(ComboBoxFraisReduction, 1, 1);
    grid->addWidget(JvValidateEditMontantFraisReduction, 1, 2);
    grid->addWidget(NewFeeLabel(box, QStringLiteral("Motif réduction :")), 2, 0);
    grid->addWidget(ComboBoxMotifReduction, 2, 1, 1, 2);
    grid->addWidget(NewFeeLabel(box, QStringLiteral("Montant réduction :")), 3, 0);
    grid->addWidget(JvValidateEditNewReduction, 3, 1);
    grid->addWidget(BitBtnAppliquerNewReduction, 4, 1, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    return box;
}

// Four read-only amounts, each beside its label, with the paid amount drawn in PaidColour and the
// remainder in OwedColour. Under them, the label for what is owed on all fees spans both columns;
// it starts hidden.
QWidget* TVersementPensionArbitraire::buildTotalsGroup()
{
    QGroupBox* box = NamedGroup(this, QStringLiteral("Situation de l'élève (F CFA)"));
    JvValidateEditMontantTotalAVerse = ReadOnlyAmount(box, QStringLiteral("JvValidateEditMontantTotalAVerse"));
    JvValidateEditReductionTotal = ReadOnlyAmount(box, QStringLiteral("JvValidateEditReductionTotal"));
    JvValidateEditMontantDejaVerser =
        ReadOnlyAmount(box, QStringLiteral("JvValidateEditMontantDejaVerser"), PaidColour);
    JvValidateEditResteAverse = ReadOnlyAmount(box, QStringLiteral("JvValidateEditResteAverse"), OwedColour);
    auto* grid = new QGridLayout(box);
    const std::pair<QString, QWidget*> rows[] = {
        {QStringLiteral("A verser"), JvValidateEditMontantTotalAVerse},
        {QStringLiteral("Réduction"), JvValidateEditReductionTotal},
        {QStringLiteral("Déjà Versé"), JvValidateEditMontantDejaVerser},
        {QStringLiteral("Reste à verser"), JvValidateEditResteAverse},
    };
    // The bound 4 is the number of entries in rows.
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(NewFeeLabel(box, rows[row].first), row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }
    LabelResteTousFrais = NewFeeLabel(box, QString(), QStringLiteral("LabelResteTousFrais"));
    LabelResteTousFrais->setWordWrap(true);
    // The label uses the same OwedColour as the remainder, set through a style sheet built from
    // the colour's name.
    LabelResteTousFrais->setStyleSheet(QStringLiteral("color: %1").arg(OwedColour.name()));
    LabelResteTousFrais->hide();
    grid->addWidget(LabelResteTousFrais, 4, 0, 1, 2);
    return box;
}

// The amount field's font is six points larger than its own default. The field takes the row's
// stretch, so the currency label keeps its natural width.
QWidget* TVersementPensionArbitraire::buildPaymentGroup()
{
    GroupBoxVersement = NamedGroup(this, QStringLiteral("Montant du Versement"), QStringLiteral("GroupBoxVersement"));
    JvValidateEditVersement = new TPaymentAmountEdit(GroupBoxVersement, QStringLiteral("JvValidateEditVersement"));
    QFont large = JvValidateEditVersement->font();
    large.setPointSize(large.pointSize() + 6);
    JvValidateEditVersement->setFont(large);
    auto* row = new QHBoxLayout(GroupBoxVersement);
    row->addWidget(JvValidateEditVersement, 1);
    row->addWidget(NewFeeLabel(GroupBoxVersement, QStringLiteral("F CFA")));
    return GroupBoxVersement;
}

// The bank group comes from a shared helper that is also handed ComboBoxBanque and
// EditReferenceBanque.
QWidget* TVersementPensionArbitraire::buildBankGroup()
{
    GroupBoxBanque = NewBankChoiceBox(this, ComboBoxBanque, EditReferenceBanque);
    return GroupBoxBanque;
}

// Preview before printing starts checked. Valider is the default button, so Enter in a field
// presses it; the ampersands give Alt shortcuts. The stretch pushes both buttons to the right
// edge.
QLayout* TVersementPensionArbitraire::buildButtonRow()
{
    CheckBoxAPpercuAvantImpression = NewFeeCheckBox(this, QStringLiteral("CheckBoxAPpercuAvantImpression"),
                                                    QStringLiteral("Aperçu avant impression"));
    CheckBoxAPpercuAvantImpression->setChecked(true);
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Valider"));
    BitBtn2->setDefault(true);
    BitBtn3 = NewFeeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("&Fermer"));
    auto* row = new QHBoxLayout;
    row->addWidget(CheckBoxAPpercuAvantImpression);
    row->addStretch();
    row->addWidget(BitBtn2);
    row->addWidget(BitBtn3);
    return row;
}
