/*
 * A dialog for the reductions report. A ClassLevelCriterion owns the criterion radio group, its
 * label and the class and level combos, and the dialog places them in its grid. Prepare loads the
 * classes and levels for the session's year. On print, Criteria turns the widgets into a
 * ReductionCriteria, and BilanReduction::Query gives the statement, opened on the data module's
 * ClientDataSetDonnees1 and handed to the detailed report. Only the detailed variant prints; the
 * summary choice shows a message.
 */
#include "fees/payments/reports/UnitBilanReduction.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "fees/payments/reports/UnitEtatBilanReductionDetaille.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFormBilanReduction::TFormBilanReduction(const UserSession& session, QWidget* parent)
    : QDialog(parent), Critere(this, QStringLiteral("Label1")), m_session(session)
{
    setObjectName(QStringLiteral("FormBilanReduction"));
    RadioGroupDetailleResume = new RadioGroupBox(QStringLiteral("Détailé ou résumé?"),
                                                 {QStringLiteral("Détailé"), QStringLiteral("Résumé")}, Qt::Horizontal, this);
    RadioGroupDetailleResume->setObjectName(QStringLiteral("RadioGroupDetailleResume"));
    // Detailed is selected from the start, so the criterion group stays enabled.
    RadioGroupDetailleResume->SetItemIndex(0);
    CheckBoxApercuAvantImpression = NewFeeCheckBox(this, QStringLiteral("CheckBoxApercuAvantImpression"),
                                                   QStringLiteral("Apercu avant impression"));
    // Preview is the default; unticked, the report goes straight to the printer.
    CheckBoxApercuAvantImpression->setChecked(true);
    CheckBoxIgnorerEleveSuspendus = NewFeeCheckBox(this, QStringLiteral("CheckBoxIgnorerEleveSuspendus"),
                                                   QStringLiteral("Ignorer élèves suspendus/exclus"));
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Imprimer"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));
    auto* grid = new QGridLayout;
    grid->addWidget(RadioGroupDetailleResume, 0, 0, 1, 2);
    grid->addWidget(Critere.RadioGroupCritere, 1, 0, 1, 2);
    grid->addWidget(Critere.Label, 2, 0);
    grid->addWidget(Critere.ComboBoxClasse, 2, 1);
    grid->addWidget(Critere.ComboBoxNiveau, 3, 1);
    grid->addWidget(CheckBoxApercuAvantImpression, 4, 0, 1, 2);
    grid->addWidget(CheckBoxIgnorerEleveSuspendus, 5, 0, 1, 2);
    LayOutFieldsOverButtons(this, grid, {BitBtn1, BitBtn2});

    connect(Critere.RadioGroupCritere, &RadioGroupBox::ItemClicked, this, [this] { Critere.Apply(); });
    connect(RadioGroupDetailleResume, &RadioGroupBox::ItemClicked, this, [this] { RadioGroupDetailleResumeClick(); });
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormBilanReduction::Prepare()
{
    Critere.Load(m_session.Annee);
    // Every dataset of the shared data module is closed before this dialog opens its own.
    KVDataModule->CloseAllDataSet();
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - Critère d'impression"));
}

void TFormBilanReduction::RadioGroupDetailleResumeClick()
{
    // Summary disables the criterion choice. Switching either way resets it to Tout, so returning
    // to detailed starts from the whole school.
    const bool detaille = RadioGroupDetailleResume->ItemIndex() == 0;
    Critere.RadioGroupCritere->setEnabled(detaille);
    Critere.RadioGroupCritere->SetItemIndex(ClassLevelCriterion::Tout);
    // Apply runs after SetItemIndex so the criterion widgets follow the reset choice.
    Critere.Apply();
}

ReductionCriteria TFormBilanReduction::Criteria() const
{
    ReductionCriteria c;
    // The conversion goes through the number, so each criterion must carry the same number in both
    // enums.
    c.critere = ReductionCriteria::Critere(int(Critere.choice()));
    // Both codes are copied whatever the choice; the query receives them together with critere.
    c.codeClasse = Critere.codeClasse();
    c.codeNiveau = Critere.codeNiveau();
    c.ignorerSuspendus = CheckBoxIgnorerEleveSuspendus->isChecked();
    return c;
}

QString TFormBilanReduction::title(const ReductionCriteria& criteria) const
{
    switch (criteria.critere) {
    case ReductionCriteria::Critere::ParClasse:
        // Titles show the class label and level name from the criterion widgets, not the codes
        // held in criteria.
        return QStringLiteral("Bilan des réductions classe ") + Critere.libelleClasse();
    case ReductionCriteria::Critere::ParNiveau:
        return QStringLiteral("Bilan des réductions niveau ") + Critere.nomNiveau();
    default:
        return QStringLiteral("Bilan des réductions");
    }
}

void TFormBilanReduction::BitBtn1Click()
{
    if (RadioGroupDetailleResume->ItemIndex() == 1) {
        MessageDialogs::Plain(QStringLiteral("Cette fonctionalité n'est pas encore implémentée"), this);
        return;
    }
    const ReductionCriteria criteria = Criteria();
    const BoundStatement statement = BilanReduction::Query(criteria, m_session.Annee);
    const SqlResult& rows = KVDataModule->ClientDataSetDonnees1.open(statement.sql, statement.values);
    // An empty result plays the failure sound, shows an error and closes the datasets, and no
    // report is built.
    if (rows.isEmpty()) {
        PlayFailureSound();
        MessageDialogs::Error(QStringLiteral("Aucune réduction respectant les critères spécifiés"), this);
        KVDataModule->CloseAllDataSet();
        return;
    }
    TFormEtatBilanReductionDetaille report(m_session.Annee, ReportDataSource::FromResult(rows));
    report.QRLabelTitre->setText(title(criteria));
    if (CheckBoxApercuAvantImpression->isChecked())
        PreviewModal(report.QuickRep1, this);
    else
        PrintDirect(report.QuickRep1);
}

#include "moc_UnitBilanReduction.cpp"
