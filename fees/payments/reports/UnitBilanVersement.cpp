/*
 * A dialog for the payment report by class or level. A ClassLevelCriterion chooses the school, a
 * class or a level; a check list shows the fees of the chosen level; and checkboxes narrow which
 * students appear. Prepare loads the criterion and the fee list. On print, Criteria gathers
 * everything into a BilanCriteria, which is checked and passed to BilanVersement::DetailQuery; the
 * rows are opened on ClientDataSetDonnees1. The rows are then either exported to an Excel workbook
 * or laid out by Timp_bilvers_niv for preview or printing. The title is either the text typed in
 * Memo1 or one built by DetailTitle.
 */
#include "fees/payments/reports/UnitBilanVersement.h"

#include "data/CVFonctions.h"
#include "data/ui/DataSetExport.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCFrais.h"
#include "fees/payments/reports/FeeChoiceLists.h"
#include "fees/payments/reports/imp_bilvers_nivU.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportHooks.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>

TFormBilanVersement::TFormBilanVersement(const UserSession& session, QWidget* parent)
    : QDialog(parent), Critere(this, QStringLiteral("Label1")), m_session(session)
{
    setObjectName(QStringLiteral("FormBilanVersement"));
    // The widgets are built before connectEvents runs, because each connection needs their
    // pointers.
    buildWidgets();
    connectEvents();
}

void TFormBilanVersement::buildWidgets()
{
    CheckListBoxFrais = new QListWidget(this);
    CheckListBoxFrais->setObjectName(QStringLiteral("CheckListBoxFrais"));
    CheckAllCheckBox = NewFeeCheckBox(this, QStringLiteral("CheckAllCheckBox"), QStringLiteral("Tout sélectioner"));
    CheckBoxInsolvable = NewFeeCheckBox(this, QStringLiteral("CheckBoxInsolvable"), QStringLiteral("Insolvables uniquement"));
    EnRegleCheckBox = NewFeeCheckBox(this, QStringLiteral("EnRegleCheckBox"), QStringLiteral("Uniquement les élèves en règle"));
    CheckBoxLimitation = NewFeeCheckBox(this, QStringLiteral("CheckBoxLimitation"),
                                        QStringLiteral("Uniquement les élèves qui doivent effectuer un versement"));
    // By default only students who still have a payment to make are listed.
    CheckBoxLimitation->setChecked(true);
    CheckBoxReduction = NewFeeCheckBox(this, QStringLiteral("CheckBoxReduction"),
                                       QStringLiteral("Uniquement les élèves qui ont eu droit à des réductions"));
    CheckBoxIgnorerEleveSuspendus = NewFeeCheckBox(this, QStringLiteral("CheckBoxIgnorerEleveSuspendus"),
                                                   QStringLiteral("Ignorer élèves suspendus/exclus"));
    CheckBoxHideFinancialData = NewFeeCheckBox(this, QStringLiteral("CheckBoxHideFinancialData"),
                                               QStringLiteral("Masquer les informations financières"));
    CheckBoxSaisiTitre = NewFeeCheckBox(this, QStringLiteral("CheckBoxSaisiTitre"), QStringLiteral("Saisir le titre du document"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Memo1 stays disabled until "Saisir le titre du document" is ticked (see connectEvents).
    Memo1->setEnabled(false);
    Memo1->setMaximumHeight(60);
    CheckBoxExportToExcel = NewFeeCheckBox(this, QStringLiteral("CheckBoxExportToExcel"), QStringLiteral("Exporter vers Excel"));
    CheckBoxApercuAvantImpression = NewFeeCheckBox(this, QStringLiteral("CheckBoxApercuAvantImpression"),
                                                   QStringLiteral("Apercu avant impression"));
    CheckBoxApercuAvantImpression->setChecked(true);
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Imprimer"));
    BitBtn2 = NewFeeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* grid = new QGridLayout;
    grid->addWidget(Critere.RadioGroupCritere, 0, 0, 1, 2);
    grid->addWidget(Critere.Label, 1, 0);
    grid->addWidget(Critere.ComboBoxClasse, 1, 1);
    grid->addWidget(Critere.ComboBoxNiveau, 2, 1);
    grid->addWidget(NewFeeLabel(this, QStringLiteral("Sélectionner les frais :")), 3, 0);
    grid->addWidget(CheckAllCheckBox, 3, 1);
    grid->addWidget(CheckListBoxFrais, 4, 0, 1, 2);
    int row = 5;
    // The seven checkboxes fill rows 5 to 11. The memo then takes row 12, and the export and
    // preview boxes share row 13.
    for (QWidget* widget : {CheckBoxInsolvable, EnRegleCheckBox, CheckBoxLimitation, CheckBoxReduction,
                            CheckBoxIgnorerEleveSuspendus, CheckBoxHideFinancialData, CheckBoxSaisiTitre})
        grid->addWidget(widget, row++, 0, 1, 2);
    grid->addWidget(Memo1, row++, 0, 1, 2);
    grid->addWidget(CheckBoxExportToExcel, row, 0);
    grid->addWidget(CheckBoxApercuAvantImpression, row, 1);
    LayOutFieldsOverButtons(this, grid, {BitBtn1, BitBtn2});
}

void TFormBilanVersement::connectEvents()
{
    // A criterion change first applies the choice, then reloads the fees, because the fee list
    // depends on the chosen level.
    ConnectGuarded(Critere.RadioGroupCritere, &RadioGroupBox::ItemClicked, this, [this] {
        Critere.Apply();
        RefreshListBox();
    });
    // QComboBox::activated fires only on a user's choice, so programmatic changes to these combos
    // do not reload the fees.
    for (QComboBox* combo : {Critere.ComboBoxClasse, Critere.ComboBoxNiveau})
        ConnectGuarded(combo, &QComboBox::activated, this, [this] { RefreshListBox(); });
    // Owing and owing nothing exclude each other.
    connect(CheckBoxInsolvable, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the other box raises its toggled(false), which its own handler ignores, so the
        // two never loop.
        if (on)
            EnRegleCheckBox->setChecked(false);
    });
    connect(EnRegleCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            CheckBoxInsolvable->setChecked(false);
    });
    // Bound to clicked rather than toggled, so only the user's click ticks or unticks every fee.
    connect(CheckAllCheckBox, &QCheckBox::clicked, this, [this](bool on) { TickAll(CheckListBoxFrais, on); });
    connect(CheckBoxSaisiTitre, &QCheckBox::toggled, Memo1, &QWidget::setEnabled);
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormBilanVersement::Prepare()
{
    Critere.Load(m_session.Annee);
    RefreshListBox();
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - Critère d'impression"));
}

void TFormBilanVersement::RefreshListBox()
{
    // The fees linked to the criterion's level, highest priority first; the current state of
    // CheckAllCheckBox is passed along with them.
    LoadFeeCheckList(CheckListBoxFrais, FraisLiesAuxNiveaux(Critere.niveauDesFrais(), FeeOrder::ParPrioriteDecroissante),
                     CheckAllCheckBox->isChecked());
}

BilanCriteria TFormBilanVersement::Criteria() const
{
    BilanCriteria c;
    c.critere = BilanCriteria::Critere(int(Critere.choice()));
    c.codeClasse = Critere.codeClasse();
    c.codeNiveau = Critere.codeNiveau();
    // The ids of the ticked fees, in the list's order.
    for (const TCFrais& frais : TickedFees(CheckListBoxFrais))
        c.idsFrais.append(frais.GetId());
    c.insolvables = CheckBoxInsolvable->isChecked();
    c.enRegle = EnRegleCheckBox->isChecked();
    c.avecTranches = CheckBoxLimitation->isChecked();
    c.avecReduction = CheckBoxReduction->isChecked();
    c.ignorerSuspendus = CheckBoxIgnorerEleveSuspendus->isChecked();
    return c;
}

QString TFormBilanVersement::title(const BilanCriteria& criteria) const
{
    // A typed title replaces the generated one exactly as entered, even when it is empty.
    if (CheckBoxSaisiTitre->isChecked())
        return Memo1->toPlainText();
    QStringList libelles;
    for (const TCFrais& frais : TickedFees(CheckListBoxFrais))
        libelles.append(frais.GetLibelle());
    // The generated title carries the client's current date as dd/MM/yyyy and the ticked fees'
    // labels joined by ", ".
    return BilanVersement::DetailTitle(criteria, Critere.libelleClasse(), Critere.nomNiveau(),
                                       QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                                       libelles.join(QStringLiteral(", ")));
}

void TFormBilanVersement::BitBtn1Click()
{
    const BilanCriteria criteria = Criteria();
    // An empty class or level combo is refused before the fees are checked.
    if (criteria.critere == BilanCriteria::Critere::ParClasse && Critere.ComboBoxClasse->count() == 0) {
        MessageDialogs::Error(QStringLiteral("Aucune classe sélectionnée."), this);
        return;
    }
    if (criteria.critere == BilanCriteria::Critere::ParNiveau && Critere.ComboBoxNiveau->count() == 0) {
        MessageDialogs::Error(QStringLiteral("Aucun niveau sélectionné."), this);
        return;
    }
    if (criteria.idsFrais.isEmpty()) {
        MessageDialogs::Error(QStringLiteral("Aucun frais sélectionné."), this);
        return;
    }
    const BoundStatement statement = BilanVersement::DetailQuery(criteria);
    const SqlResult& rows = KVDataModule->ClientDataSetDonnees1.open(statement.sql, statement.values);
    // An empty result plays the failure sound, shows an error and closes the datasets.
    if (rows.isEmpty()) {
        PlayFailureSound();
        MessageDialogs::Error(QStringLiteral("Aucun élève enregistré dans cette classe ou respectant les critères spécifiés"),
                              this);
        KVDataModule->CloseAllDataSet();
        return;
    }
    // Export replaces printing entirely; "hide financial data" applies to both outputs.
    if (CheckBoxExportToExcel->isChecked()) {
        exportToExcel(rows, title(criteria));
        return;
    }
    Timp_bilvers_niv report(m_session.Annee, ReportDataSource::FromResult(rows));
    report.hide_financial_data = CheckBoxHideFinancialData->isChecked();
    report.QRLabel1->setText(title(criteria));
    if (CheckBoxApercuAvantImpression->isChecked())
        PreviewModal(report.QuickRep1, this);
    else
        PrintDirect(report.QuickRep1);
}

void TFormBilanVersement::exportToExcel(const SqlResult& rows, const QString& title)
{
    // BIL_VERS_, then the server time to the millisecond (yyyyMMddHHmmsszzz), then '_' and a
    // random number from 0 to 999 padded to three digits: 7 becomes "007".
    const QString name = QStringLiteral("BIL_VERS_")
                         + GetServerDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QLatin1Char('_')
                         + QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000), 3, 10, QLatin1Char('0'));
    try {
        // The paper's title on one line, over the paper's own columns.
        const Timp_bilvers_niv::Table table = Timp_bilvers_niv::AsTable(rows, CheckBoxHideFinancialData->isChecked());
        // The title is copied because replace works in place; its CRLF breaks become " - " so the
        // title fits on one line.
        ExportTableToExcel(name, QString(title).replace(QStringLiteral("\r\n"), QStringLiteral(" - ")), table.titles,
                           table.rows);
    } catch (const AppError& error) {
        // An AppError is shown to the user; other exceptions pass through.
        MessageDialogs::Error(error.message(), this);
    }
}

#include "moc_UnitBilanVersement.cpp"
