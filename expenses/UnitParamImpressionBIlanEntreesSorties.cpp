/*
 * A dialog for choosing the period of the in/out statement, which it then previews. Prepare sets
 * the range from the first of the month to today and unticks the option to skip suspended or
 * excluded pupils. Valider checks the period and the expense right, loads the days into a
 * TFormBilanEntreesSorties, and either tells the user there is nothing to show or sets the title
 * and previews the report.
 */
#include "expenses/UnitParamImpressionBIlanEntreesSorties.h"
#include "expenses/ExpenseRights.h"
#include "expenses/ExpenseWidgets.h"
#include "expenses/UnitBilanEntreesSorties.h"
#include "forms/DateFieldChecks.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportHooks.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>

TFormParamImpressionBIlanEntreesSorties::TFormParamImpressionBIlanEntreesSorties(const UserSession& session,
                                                                                 QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormParamImpressionBIlanEntreesSorties"));
    DateTimePickerDebutPeriode = NewFeeDatePicker(this, QStringLiteral("DateTimePickerDebutPeriode"));
    DateTimePickerFinPeriode = NewFeeDatePicker(this, QStringLiteral("DateTimePickerFinPeriode"));
    CheckBoxIgnorerEleveSuspendus = NewFeeCheckBox(this, QStringLiteral("CheckBoxIgnorerEleveSuspendus"),
                                                   QStringLiteral("Ignorer élèves suspendus/exclus"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Valider"));
    // As the default button, Valider is triggered by pressing Enter in the date fields.
    BitBtn1->setDefault(true);
    BitBtn4 = NamedButton(this, QStringLiteral("BitBtn4"), QStringLiteral("&Fermer"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Du :"), DateTimePickerDebutPeriode);
    fields->addRow(QStringLiteral("Au :"), DateTimePickerFinPeriode);
    // An empty label keeps the check box in line with the date fields.
    fields->addRow(QString(), CheckBoxIgnorerEleveSuspendus);
    LayOutFieldsOverButtons(this, fields, {BitBtn1, BitBtn4});
    resize(360, 170);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
}

void TFormParamImpressionBIlanEntreesSorties::Prepare()
{
    const QDate today = QDate::currentDate();
    // Day 1 of the current month and year, e.g. on the 17th the range starts on the 1st of that
    // month.
    DateTimePickerDebutPeriode->setDate(QDate(today.year(), today.month(), 1));
    DateTimePickerFinPeriode->setDate(today);
    CheckBoxIgnorerEleveSuspendus->setChecked(false);
    setWindowTitle(ExpenseCaption(QStringLiteral(" - Sélectionner une période")));
}

void TFormParamImpressionBIlanEntreesSorties::BitBtn1Click()
{
    if (!PeriodHeld(DateTimePickerDebutPeriode, DateTimePickerFinPeriode, this))
        return;
    const QDate debut = DateTimePickerDebutPeriode->date();
    const QDate fin = DateTimePickerFinPeriode->date();
    if (!CheckPeriod(debut, fin, this))
        return;
    // The report lives only inside this lambda and is previewed modally before the lambda ends.
    RunGuarded(this, [&] {
        RequireExpenseRight(m_session);
        TFormBilanEntreesSorties report(m_session.Annee);
        // The flag must be set before ChargerPeriode, because the receipts are read there.
        report.ignorer_eleve_suspendu_exclu = CheckBoxIgnorerEleveSuspendus->isChecked();
        // With no day to show, the lambda returns before any preview, so an empty report is never
        // opened.
        if (report.ChargerPeriode(debut, fin) == 0) {
            MessageDialogs::Information(QStringLiteral("Aucune information à afficher dans cette période."), this);
            return;
        }
        // The title is set after loading, once the report is known not to be empty.
        report.TitreQRLabel->setText(
            QStringLiteral("Bilan des Entrées/Sorties Financières pour la période allant du ")
            + debut.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Au ") + fin.toString(QStringLiteral("dd/MM/yyyy")));
        PreviewModal(report.QuickRep1, this);
    });
}

#include "moc_UnitParamImpressionBIlanEntreesSorties.cpp"
