/*
 * A dialog for choosing the period, the fees and the expense categories of the financial balance,
 * and for starting its preview. The constructor only builds and connects the widgets, and Prepare
 * fills the two lists from the session's year with every item ticked. Each "select all" box ticks
 * or unticks every item of its list. Imprimer checks the period, checks the expense right again,
 * and hands the checked ids and the options to a TFormPrintBilanFinancier, which is previewed
 * modally.
 */
#include "expenses/UnitBilanFinancier.h"
#include "data/entities/UniteCFrais.h"
#include "expenses/CheckListHelpers.h"
#include "expenses/ExpenseRights.h"
#include "expenses/ExpenseWidgets.h"
#include "expenses/UniteCCategorieCharge.h"
#include "expenses/UnitPrintBilanFinancier.h"
#include "forms/DateFieldChecks.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportHooks.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormBilanFinancier::TFormBilanFinancier(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormBilanFinancier"));
    CheckListBoxFrais = new QListWidget(this);
    CheckListBoxFrais->setObjectName(QStringLiteral("CheckListBoxFrais"));
    CheckListBoxCategory = new QListWidget(this);
    CheckListBoxCategory->setObjectName(QStringLiteral("CheckListBoxCategory"));
    CheckBoxCheckAllFees = NewFeeCheckBox(this, QStringLiteral("CheckBoxCheckAllFees"),
                                          QStringLiteral("Sélectionner tous les frais"));
    CheckBoxCheckAllCategory = NewFeeCheckBox(this, QStringLiteral("CheckBoxCheckAllCategory"),
                                              QStringLiteral("Sélectionner toutes les catégories"));
    CheckBoxIgnorerEleveSuspendus = NewFeeCheckBox(this, QStringLiteral("CheckBoxIgnorerEleveSuspendus"),
                                                   QStringLiteral("Ignorer versements des élèves suspendus/exclus"));
    DateTimePickerDebut = NewFeeDatePicker(this, QStringLiteral("DateTimePickerDebut"));
    DateTimePickerFin = NewFeeDatePicker(this, QStringLiteral("DateTimePickerFin"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Imprimer"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Annuler"));

    // Each list has one column: its label in row 0, its list in row 1 and its select-all box in
    // row 2.
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Frais concernées"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Catégories de charges concernées"), this), 0, 1);
    lists->addWidget(CheckListBoxFrais, 1, 0);
    lists->addWidget(CheckListBoxCategory, 1, 1);
    lists->addWidget(CheckBoxCheckAllFees, 2, 0);
    lists->addWidget(CheckBoxCheckAllCategory, 2, 1);
    auto* period = new QGroupBox(QStringLiteral("Période"), this);
    auto* periodRow = new QHBoxLayout(period);
    periodRow->addWidget(new QLabel(QStringLiteral("Du :"), period));
    periodRow->addWidget(DateTimePickerDebut);
    periodRow->addWidget(new QLabel(QStringLiteral("Au :"), period));
    periodRow->addWidget(DateTimePickerFin);
    auto* fields = new QVBoxLayout;
    // A stretch of 1 gives the lists the extra height when the dialog is resized.
    fields->addLayout(lists, 1);
    fields->addWidget(CheckBoxIgnorerEleveSuspendus);
    fields->addWidget(period);
    LayOutFieldsOverButtons(this, fields, {BitBtn1, BitBtn2});
    resize(640, 460);

    // Connected to clicked, which only a user's click emits, so the setChecked calls in Prepare do
    // not re-tick the lists.
    connect(CheckBoxCheckAllFees, &QCheckBox::clicked, this,
            [this](bool checked) { SetAllChecked(CheckListBoxFrais, checked); });
    connect(CheckBoxCheckAllCategory, &QCheckBox::clicked, this,
            [this](bool checked) { SetAllChecked(CheckListBoxCategory, checked); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

bool TFormBilanFinancier::MayOpen(const UserSession& session)
{
    // Uses the same right that BitBtn1Click checks again when printing.
    return MayManageExpenses(session);
}

void TFormBilanFinancier::Prepare()
{
    CheckBoxCheckAllFees->setChecked(true);
    CheckBoxCheckAllCategory->setChecked(true);
    CheckBoxIgnorerEleveSuspendus->setChecked(false);
    const QDate today = QDate::currentDate();
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so this steps back to Monday: on a Thursday
    // (4) it adds −3, and on a Monday it adds 0.
    DateTimePickerDebut->setDate(today.addDays(1 - today.dayOfWeek()));
    DateTimePickerFin->setDate(today);
    // The lists are filled after the boxes are ticked, and every item is added ticked, so the
    // lists match the boxes.
    RefreshListFraisBox();
    RefreshListCategoryBox();
    setWindowTitle(ExpenseCaption(QStringLiteral(" - Sélectionnez les frais et catégorie concernées")));
}

void TFormBilanFinancier::RefreshListFraisBox()
{
    CheckListBoxFrais->clear();
    // Each item carries the fee id, which CheckedIds later collects for the report.
    for (const TCFrais& frais : TCFrais::FindAll(m_session.Annee))
        AddCheckItem(CheckListBoxFrais, frais.GetLibelle(), frais.GetId(), true);
}

void TFormBilanFinancier::RefreshListCategoryBox()
{
    CheckListBoxCategory->clear();
    for (const TCCategorieCharge& categorie : TCCategorieCharge::FindAll(m_session.Annee))
        AddCheckItem(CheckListBoxCategory, categorie.GetLib(), categorie.GetId(), true);
}

void TFormBilanFinancier::BitBtn1Click()
{
    // Both checks stop the print before any report object is built.
    if (!PeriodHeld(DateTimePickerDebut, DateTimePickerFin, this))
        return;
    const QDate debut = DateTimePickerDebut->date();
    const QDate fin = DateTimePickerFin->date();
    if (!CheckPeriod(debut, fin, this))
        return;
    // The report exists only inside this lambda. PreviewModal keeps it in use until the preview
    // closes, and RequireExpenseRight checks the right again at the moment of printing.
    RunGuarded(this, [&] {
        RequireExpenseRight(m_session);
        TFormPrintBilanFinancier report(m_session.Annee);
        report.dateDebut = debut;
        report.dateFin = fin;
        // Only the ticked items of each list are passed on.
        report.ListeFrais = CheckedIds(CheckListBoxFrais);
        report.ListeCategorieCharge = CheckedIds(CheckListBoxCategory);
        report.exclureEleveSuspendu = CheckBoxIgnorerEleveSuspendus->isChecked();
        // The title shows both ends of the period in the same dd/MM/yyyy format as the rows.
        report.QRLabelTitre->setText(QStringLiteral("Bilan financier période allant du ")
                                     + debut.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" au ")
                                     + fin.toString(QStringLiteral("dd/MM/yyyy")));
        PreviewModal(report.QuickRep1, this);
    });
}

#include "moc_UnitBilanFinancier.cpp"
