/*
 * Lists the levels with their section and number of classes. Once prepared for fees by level, a
 * double-click previews that level's fee list. PreparePourFraisParNiveau sets Appel to 3 and loads
 * the grid. Dbgrid1DblClick acts only in that mode and after a confirmation, loading rows for the
 * selected level's code.
 */
#include "fees/payments/reports/selectnivU.h"

#include "data/KVDataModuleU.h"
#include "fees/payments/reports/UnitImprimeListeFraisParNiveau.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ResultGrid.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

TSelectNiv::TSelectNiv(const UserSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("SelectNiv"));
    dbgrid1 = new TResultGrid(this);
    dbgrid1->setObjectName(QStringLiteral("dbgrid1"));
    dbgrid1->setColumns({{QStringLiteral("code"), QStringLiteral("Code"), 80},
                         {QStringLiteral("nom"), QStringLiteral("Libellé"), 200},
                         {QStringLiteral("classe"), QStringLiteral("NB. Classe"), 80, Qt::AlignCenter},
                         {QStringLiteral("LIBELLE_SECTION"), QStringLiteral("Section"), 150}});
    CheckBox1 = NewFeeCheckBox(this, QStringLiteral("CheckBox1"), QStringLiteral("Aperçu"));
    CheckBox1->setChecked(true);
    CheckBox2 = NewFeeCheckBox(this, QStringLiteral("CheckBox2"), QStringLiteral("Afficher le montant total des versements"));
    CheckBox2->hide();
    BitBtn4 = NewFeeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("&Fermer"));
    auto* fields = new QVBoxLayout;
    fields->addWidget(dbgrid1);
    fields->addWidget(CheckBox1);
    fields->addWidget(CheckBox2);
    LayOutFieldsOverButtons(this, fields, {BitBtn4});
    resize(560, 420);
    ConnectGuarded(dbgrid1, &TResultGrid::recordDoubleClicked, this, [this] { Dbgrid1DblClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectNiv::PreparePourFraisParNiveau()
{
    Appel = 3;
    LoadNiveaux();
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - Sélectionner un niveau"));
}

void TSelectNiv::LoadNiveaux()
{
    // The subquery counts each level's classes, shown as NB. Classe. Rows are ordered by level
    // order, then code, then section label. Of the selected columns, the grid shows code, nom,
    // classe and LIBELLE_SECTION.
    dbgrid1->load(KVDataModule->Year().run(
        QStringLiteral("SELECT N.ordre, N.code, N.nom, S.ID, S.LIBELLE AS LIBELLE_SECTION,\n"
                       "(SELECT COUNT(*) FROM CLASSE C WHERE C.NIV=N.CODE) AS classe\n"
                       "FROM niveau N INNER JOIN Section S ON N.ID_SECTION=S.ID \n"
                       "ORDER BY N.ordre ASC, N.code ASC, S.LIBELLE")));
}

void TSelectNiv::Dbgrid1DblClick()
{
    // Outside mode 3, or on an empty grid, a double-click does nothing, so no report opens without
    // a level.
    if (Appel != 3 || dbgrid1->isEmpty())
        return;
    if (!MessageDialogs::Confirm(QStringLiteral("Confirmez-vous l'opération?"), this))
        return;
    // The level code is read from the grid's current row. The preview is modal, so the local
    // report outlives its display.
    const SqlResult rows = TFormImprimeListeFraisParNiveau::LoadRows(dbgrid1->text(QStringLiteral("code")));
    TFormImprimeListeFraisParNiveau report(m_session.Annee, ReportDataSource::FromResult(rows));
    PreviewModal(report.QuickRep1, this);
}

#include "moc_selectnivU.cpp"
