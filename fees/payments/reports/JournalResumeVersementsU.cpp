/*
 * A dialog that collects the criteria of the summary payment journal and opens its preview. The
 * constructor builds, lays out and wires the widgets. Prepare fills the fee and user combos and
 * sets the defaults. On print, the period is checked first. Criteria then reads every widget into
 * one ResumeCriteria value, which feeds a JournalResumePieces source shared with the report and
 * also supplies the report's title.
 */
#include "fees/payments/reports/JournalResumeVersementsU.h"

#include "data/entities/UniteCFrais.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/ui/EntityCombos.h"
#include "fees/payments/reports/FeeChoiceLists.h"
#include "fees/payments/reports/JournalResumePieces.h"
#include "fees/payments/reports/UnitJournalVersementResume.h"
#include "forms/DateFieldChecks.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportHooks.h"
#include "platform/ui/RadioGroupBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <memory>

TJournalResumeVersementsForm::TJournalResumeVersementsForm(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("JournalResumeVersementsForm"));
    DateTimePickerDebutPeriode = NewFeeDatePicker(this, QStringLiteral("DateTimePickerDebutPeriode"));
    DateTimePickerFinPeriode = NewFeeDatePicker(this, QStringLiteral("DateTimePickerFinPeriode"));
    // Both radio groups use this list, so index 0 is "Oui" and 1 is "Non"; Prepare,
    // RadioGroupFonctionFraisClick and Criteria all rely on that numbering.
    const QStringList ouiNon{QStringLiteral("Oui"), QStringLiteral("Non")};
    RadioGroupValide = new RadioGroupBox(QStringLiteral("Annulés ?"), ouiNon, Qt::Horizontal, this);
    RadioGroupValide->setObjectName(QStringLiteral("RadioGroupValide"));
    RadioGroupFonctionFrais = new RadioGroupBox(QStringLiteral("Pour un Frais Particulier?"), ouiNon, Qt::Horizontal, this);
    RadioGroupFonctionFrais->setObjectName(QStringLiteral("RadioGroupFonctionFrais"));
    ComboBoxFrais = NewFeeComboBox(this, QStringLiteral("ComboBoxFrais"));
    ComboBoxUtilisateur = NewFeeComboBox(this, QStringLiteral("ComboBoxUtilisateur"));
    CheckBoxVersementPositif = NewFeeCheckBox(this, QStringLiteral("CheckBoxVersementPositif"),
                                              QStringLiteral("Ne retenir que des versements positifs"));
    CheckBoxIgnorerEleveSuspendus = NewFeeCheckBox(this, QStringLiteral("CheckBoxIgnorerEleveSuspendus"),
                                                   QStringLiteral("Ignorer élèves suspendus/exclus"));
    BitBtnImprimer = NewFeeButton(this, QStringLiteral("BitBtnImprimer"), QStringLiteral("&Imprimer"));
    BitBtnFermer = NewFeeButton(this, QStringLiteral("BitBtnFermer"), QStringLiteral("&Fermer"));

    auto* grid = new QGridLayout;
    grid->addWidget(NewFeeLabel(this, QStringLiteral("Du :")), 0, 0);
    grid->addWidget(DateTimePickerDebutPeriode, 0, 1);
    grid->addWidget(NewFeeLabel(this, QStringLiteral("Au :")), 0, 2);
    grid->addWidget(DateTimePickerFinPeriode, 0, 3);
    grid->addWidget(RadioGroupValide, 1, 0, 1, 2);
    grid->addWidget(RadioGroupFonctionFrais, 1, 2, 1, 2);
    grid->addWidget(NewFeeLabel(this, QStringLiteral("Frais : ")), 2, 0);
    grid->addWidget(ComboBoxFrais, 2, 1, 1, 3);
    grid->addWidget(NewFeeLabel(this, QStringLiteral("Utilisateur :")), 3, 0);
    grid->addWidget(ComboBoxUtilisateur, 3, 1, 1, 3);
    grid->addWidget(CheckBoxVersementPositif, 4, 0, 1, 4);
    grid->addWidget(CheckBoxIgnorerEleveSuspendus, 5, 0, 1, 4);
    LayOutFieldsOverButtons(this, grid, {BitBtnImprimer, BitBtnFermer});

    ConnectGuarded(RadioGroupFonctionFrais, &RadioGroupBox::ItemClicked, this, [this] { RadioGroupFonctionFraisClick(); });
    ConnectGuarded(BitBtnImprimer, &QPushButton::clicked, this, [this] { BitBtnImprimerClick(); });
    // Fermer rejects the dialog directly: nothing is read or printed.
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TJournalResumeVersementsForm::Prepare()
{
    LoadFeeCombo(ComboBoxFrais, FraisLiesAuxNiveaux(QString(), FeeOrder::ParLibelle));
    ComboBoxUtilisateur->clear();
    TCUtilisateur::LoadCombobox(ComboBoxUtilisateur, m_session.Annee, false, true);
    Entity::SelectFirstItem(ComboBoxUtilisateur);
    // Index 1 is "Non" in both groups: valid receipts, and every fee.
    RadioGroupValide->SetItemIndex(1);
    RadioGroupFonctionFrais->SetItemIndex(1);
    // Called directly so the fee combo's enabled state matches the "Non" just set; with index 1 it
    // is disabled.
    RadioGroupFonctionFraisClick();
    const QDate today = QDate::currentDate();
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so this goes back to Monday. On a Thursday (4)
    // it adds -3 days; on a Monday it adds 0 and the period is that single day.
    DateTimePickerDebutPeriode->setDate(today.addDays(1 - today.dayOfWeek()));
    DateTimePickerFinPeriode->setDate(today);
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - Sélectionnez les paramètres d'impression"));
}

void TJournalResumeVersementsForm::RadioGroupFonctionFraisClick()
{
    // The fee is chosen only when one fee is asked for.
    ComboBoxFrais->setEnabled(RadioGroupFonctionFrais->ItemIndex() == 0);
}

ResumeCriteria TJournalResumeVersementsForm::Criteria() const
{
    ResumeCriteria c;
    c.debut = DateTimePickerDebutPeriode->date();
    c.fin = DateTimePickerFinPeriode->date();
    // "Oui" (index 0) asks for cancelled receipts; "Non" asks for valid ones.
    c.annules = RadioGroupValide->ItemIndex() == 0;
    if (RadioGroupFonctionFrais->ItemIndex() == 0) {
        // When the combo has no current fee, idFrais and libelleFrais stay unset even though "Oui"
        // was chosen.
        if (const auto frais = Entity::CurrentObject<TCFrais>(ComboBoxFrais)) {
            c.idFrais = frais->GetId();
            c.libelleFrais = frais->GetLibelle();
        }
    }
    // The first item is the pseudo user "Tout": every cashier.
    if (ComboBoxUtilisateur->currentIndex() > 0)
        c.login = Entity::CurrentObject<TCUtilisateur>(ComboBoxUtilisateur)->GetLogin();
    c.positifsSeulement = CheckBoxVersementPositif->isChecked();
    c.ignorerSuspendus = CheckBoxIgnorerEleveSuspendus->isChecked();
    return c;
}

void TJournalResumeVersementsForm::BitBtnImprimerClick()
{
    // Nothing is printed when PeriodHeld returns false for the two dates.
    if (!PeriodHeld(DateTimePickerDebutPeriode, DateTimePickerFinPeriode, this))
        return;
    // The criteria are read once, so the rows and the title describe the same choices.
    const ResumeCriteria criteria = Criteria();
    // The pieces are handed over through a shared_ptr, so the source the report holds keeps them
    // alive while it reads; the report itself is local to this call.
    TFormJournalVersementResume report(m_session.Annee,
                                       JournalResumePieces::Source(std::make_shared<JournalResumePieces>(criteria)));
    report.QRLabelTitre->setText(JournalResumeVersements::Title(criteria));
    PreviewModal(report.QuickRep1, this);
}

#include "moc_JournalResumeVersementsU.cpp"
