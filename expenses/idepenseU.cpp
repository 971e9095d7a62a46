/*
 * Picks a report organisation and a period, then previews or exports the expense report. The radio
 * items come from RapportsDepenses in index order, so the chosen index goes straight to Decrire
 * and Requete. Imprimer and Exporter both set Bouton and call BouttonCLick. It checks the period,
 * queries the rows and builds the title. It then exports, previews the summary layout or previews
 * the grouped layout. Fermer closes; after a report the dialog stays open.
 */
#include "expenses/idepenseU.h"
#include "data/ui/DataSetExport.h"
#include "data/text/NumberToWords.h"
#include "expenses/ExpenseRights.h"
#include "expenses/ExpenseWidgets.h"
#include "expenses/RapportsDepenses.h"
#include "expenses/impr_depensedetailU.h"
#include "expenses/impr_depenseresumeU.h"
#include "forms/DateFieldChecks.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/RadioGroup.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

Tidepense::Tidepense(const UserSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("idepense"));
    QStringList items;
    // Items are added from 0 to Nombre - 1, so each radio index equals its organisation number.
    for (int i = 0; i < RapportsDepenses::Nombre; ++i)
        items.append(RapportsDepenses::Decrire(i).libelle);
    RadioGroup1 = new TRadioGroup(QStringLiteral("Organisation"), items, 1, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* period = new QGroupBox(QStringLiteral("Période"), this);
    DateTimePicker1 = NewFeeDatePicker(period, QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = NewFeeDatePicker(period, QStringLiteral("DateTimePicker2"));
    auto* periodFields = new QFormLayout(period);
    periodFields->addRow(QStringLiteral("Du :"), DateTimePicker1);
    periodFields->addRow(QStringLiteral("Au :"), DateTimePicker2);
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Imprimer"));
    BitBtn3 = NamedButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Exporter vers Excel"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));
    auto* fields = new QVBoxLayout;
    fields->addWidget(RadioGroup1);
    fields->addWidget(period);
    LayOutFieldsOverButtons(this, fields, {BitBtn1, BitBtn3, BitBtn2});
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // Bouton must be set before BouttonCLick, which reads it to choose export over print.
        Bouton = 0;
        BouttonCLick();
    });
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        Bouton = 1;
        BouttonCLick();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

void Tidepense::Prepare()
{
    const QDate today = QDate::currentDate();
    // Item 2 is the default organisation.
    RadioGroup1->SetItemIndex(2);
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so adding 1 - dayOfWeek gives this week's
    // Monday. On a Thursday (4) it goes back 3 days; on a Monday it stays on today.
    DateTimePicker1->setDate(today.addDays(1 - today.dayOfWeek()));
    DateTimePicker2->setDate(today);
    setWindowTitle(ExpenseCaption(QStringLiteral(" -- Sélectionner une période.")));
}

void Tidepense::BouttonCLick()
{
    if (!PeriodHeld(DateTimePicker1, DateTimePicker2, this))
        return;
    const int organisation = RadioGroup1->ItemIndex();
    const QDate debut = DateTimePicker1->date();
    const QDate fin = DateTimePicker2->date();
    // An index below 0 means no organisation is chosen. Then nothing is run, and nothing is run
    // either when CheckPeriod refuses the dates.
    if (organisation < 0 || !CheckPeriod(debut, fin, this))
        return;
    RunGuarded(this, [&] {
        // The right is checked inside RunGuarded, before any query runs.
        RequireExpenseRight(m_session);
        const RapportsDepenses::Organisation& decrite = RapportsDepenses::Decrire(organisation);
        const SqlResult rows = RapportsDepenses::Requete(organisation, debut, fin);
        // The workbook names its period as the printed report does: without
        // it, its title ends on "période du ".
        const QString titre = decrite.prefixeTitre + debut.toString(QStringLiteral("dd/MM/yyyy"))
                              + QStringLiteral(" au ") + fin.toString(QStringLiteral("dd/MM/yyyy"));
        // Only organisation 0 exports. With Bouton 1 and any other organisation the code falls
        // through and previews the report, as Imprimer would.
        if (Bouton == 1 && organisation == 0) {
            // Takes columns 0 to 4 of the rows under these five headings.
            ExporterDataSetVersExcel(rows, QStringLiteral("Depenses_Charges_Dates"), titre, {0, 1, 2, 3, 4},
                                     {QStringLiteral("Catégorie"), QStringLiteral("Charge"),
                                      QStringLiteral("Date dépense"), QStringLiteral("Numéro dépense"),
                                      QStringLiteral("Montant")});
            return;
        }
        // Mise chooses the layout: Resumee goes to the summary report, every other value to the
        // grouped one.
        if (decrite.mise == RapportsDepenses::Mise::Resumee) {
            // The report lives on the stack, and PreviewModal only returns once the preview is
            // closed.
            Timpr_depenseresume report(m_session.Annee, decrite, rows);
            report.TitreQRLabel->setText(titre);
            PreviewModal(report.QuickRep1, this);
            return;
        }
        Timpr_depensedetail report(m_session.Annee, decrite, rows);
        report.TitreQRLabel->setText(titre);
        if (decrite.totalEnLettres)
            report.QRMemo1->setText(NumberToWordsFR(rows.isEmpty() ? 0.0 : rows.value(QStringLiteral("total")).toDouble()));
        PreviewModal(report.QuickRep1, this);
    });
}

#include "moc_idepenseU.cpp"
