/*
 * Dialog for the summary payment balance: the user ticks fees, may leave out suspended or excluded
 * students, and prints. Prepare fills the fee list and sets the caption. BitBtnImprimerClick
 * collects the ticked fees' ids and labels, runs the summary query on the shared dataset and
 * previews the report modally. The dialog stays open afterwards, so another run can follow.
 */
#include "fees/payments/reports/UniteBilanVersementResume.h"

#include "data/KVDataModuleU.h"
#include "data/entities/UniteCFrais.h"
#include "fees/payments/reports/BilanVersement.h"
#include "fees/payments/reports/FeeChoiceLists.h"
#include "fees/payments/reports/imp_billant_versement_resume.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/MessageDialogs.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TFormBilanVersementResume::TFormBilanVersementResume(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormBilanVersementResume"));
    CheckListBoxFrais = new QListWidget(this);
    CheckListBoxFrais->setObjectName(QStringLiteral("CheckListBoxFrais"));
    CheckAllCheckBox = NewFeeCheckBox(this, QStringLiteral("CheckAllCheckBox"), QStringLiteral("Tout sélectionner"));
    CheckBoxIgnorerEleveSuspendus = NewFeeCheckBox(this, QStringLiteral("CheckBoxIgnorerEleveSuspendus"),
                                                   QStringLiteral("Ignorer élèves suspendus/exclus"));
    BitBtnImprimer = NewFeeButton(this, QStringLiteral("BitBtnImprimer"), QStringLiteral("&Imprimer"));
    // Being the default button, Imprimer is triggered by Enter.
    BitBtnImprimer->setDefault(true);
    BitBtnFermer = NewFeeButton(this, QStringLiteral("BitBtnFermer"), QStringLiteral("&Fermer"));
    auto* grid = new QGridLayout;
    grid->addWidget(NewFeeLabel(this, QStringLiteral("Sélectionner les frais :")), 0, 0);
    grid->addWidget(CheckAllCheckBox, 0, 1);
    grid->addWidget(CheckListBoxFrais, 1, 0, 1, 2);
    grid->addWidget(CheckBoxIgnorerEleveSuspendus, 2, 0, 1, 2);
    LayOutFieldsOverButtons(this, grid, {BitBtnImprimer, BitBtnFermer});
    // The clicked state of "Tout sélectionner" is applied to every row of the fee list.
    connect(CheckAllCheckBox, &QCheckBox::clicked, this, [this](bool on) { TickAll(CheckListBoxFrais, on); });
    ConnectGuarded(BitBtnImprimer, &QPushButton::clicked, this, [this] { BitBtnImprimerClick(); });
    // Fermer rejects the dialog; nothing is printed.
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormBilanVersementResume::Prepare()
{
    RefreshListBox();
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - Sélectionnez les paramètres d'impression"));
}

void TFormBilanVersementResume::RefreshListBox()
{
    // Reloads the fee check list in decreasing priority order; Prepare calls it before the caption
    // is set.
    LoadFeeCheckList(CheckListBoxFrais, FraisLiesAuxNiveaux(QString(), FeeOrder::ParPrioriteDecroissante), false);
}

void TFormBilanVersementResume::BitBtnImprimerClick()
{
    const QList<TCFrais> frais = TickedFees(CheckListBoxFrais);
    // With no fee ticked, no query runs and no report is built.
    if (frais.isEmpty()) {
        MessageDialogs::Error(QStringLiteral("Aucun frais sélectionné."), this);
        return;
    }
    QList<int> ids;
    QStringList libelles;
    // The ids drive the query and the labels drive the title, both in the order the fees were
    // ticked.
    for (const TCFrais& fee : frais) {
        ids.append(fee.GetId());
        libelles.append(fee.GetLibelle());
    }
    // The ids and the flag go into a statement whose values are bound separately from its SQL
    // text.
    const BoundStatement statement = BilanVersement::SummaryQuery(ids, CheckBoxIgnorerEleveSuspendus->isChecked());
    const SqlResult& rows = KVDataModule->ClientDataSetDonnees1.open(statement.sql, statement.values);
    // The report is a local, so it must outlive the modal preview below; it is destroyed when the
    // click handler returns.
    TFormimp_billant_versement_resume report(m_session.Annee, ReportDataSource::FromResult(rows));
    // The title gives today's date on its first line. The second line reads "Tous les versements"
    // when every fee is ticked; otherwise it lists the ticked labels joined with ", ", for example
    // "Scolarité, Inscription".
    report.QRLabel1->setText(QStringLiteral("Bilan des versements Au ")
                             + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\n")
                             + (AllTicked(CheckListBoxFrais) ? QStringLiteral("Tous les versements")
                                                             : libelles.join(QStringLiteral(", "))));
    PreviewModal(report.QuickRep1, this);
}

#include "moc_UniteBilanVersementResume.cpp"
