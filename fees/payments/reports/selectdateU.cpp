/*
 * Runs the dialog that picks a period and filters, then prints or exports the payment journal or a
 * bank's listing. Operation, read through listingBanque, decides in Prepare which widgets show and
 * what ComboBoxFraisBanque holds: fees for the journal, banks for the listing. Criteria gathers
 * the choices into a JournalCriteria. BitBtn1Click checks the period and passes the criteria to
 * one of two paths. printList reads receipts piece by piece while the preview lays out pages.
 * exportJournalToExcel loads every row first through loadRows. Both paths tell the user when
 * nothing is found.
 */
#include "fees/payments/reports/selectdateU.h"

#include "data/ui/DataSetExport.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCBanque.h"
#include "data/entities/UniteCFrais.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/ui/EntityCombos.h"
#include "fees/payments/reports/FeeChoiceLists.h"
#include "fees/payments/reports/JournalVersementsPieces.h"
#include "fees/payments/reports/imp_listvers_dateU.h"
#include "forms/DateFieldChecks.h"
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
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString AucunVersement = QStringLiteral("Aucun versement effectué pendant cette période.");
const QString AucunVersementFrais = QStringLiteral("Aucun versement effectué pour ce frais pendant cette période.");

// Index 0 is Oui and index 1 is Non. Code elsewhere in this file reads these indexes.
RadioGroupBox* ouiNon(QWidget* parent, const QString& name, const QString& title)
{
    auto* group = new RadioGroupBox(title, {QStringLiteral("Oui"), QStringLiteral("Non")}, Qt::Horizontal, parent);
    group->setObjectName(name);
    return group;
}

} // namespace

TSelectDate::TSelectDate(const UserSession& session, QWidget* parent)
    : QDialog(parent), Critere(this, QStringLiteral("Label4")), m_session(session)
{
    setObjectName(QStringLiteral("SelectDate"));
    buildWidgets();
    ConnectGuarded(Critere.RadioGroupCritere, &RadioGroupBox::ItemClicked, this, [this] { RadioGroupCritereClick(); });
    ConnectGuarded(RadioGroupFonctionFrais, &RadioGroupBox::ItemClicked, this, [this] { RadioGroupFonctionFraisClick(); });
    connect(CheckBoxExportToExcel, &QCheckBox::toggled, this, [this] { CheckBoxExportToExcelClick(); });
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectDate::buildWidgets()
{
    DateTimePickerDebutPeriode = NewFeeDatePicker(this, QStringLiteral("DateTimePickerDebutPeriode"));
    DateTimePickerFinPeriode = NewFeeDatePicker(this, QStringLiteral("DateTimePickerFinPeriode"));
    RadioGroupFonctionFrais = ouiNon(this, QStringLiteral("RadioGroupFonctionFrais"), QStringLiteral("Versement par frais ?"));
    LabelFraisBanque = NewFeeLabel(this, QStringLiteral("Frais"), QStringLiteral("LabelFraisBanque"));
    ComboBoxFraisBanque = NewFeeComboBox(this, QStringLiteral("ComboBoxFraisBanque"));
    RadioGroupValide = ouiNon(this, QStringLiteral("RadioGroupValide"), QStringLiteral("Annulés ?"));
    RadioGroupOrdonner = new RadioGroupBox(
        QStringLiteral("Classé par"),
        {QStringLiteral("Alphabétique sur les noms"), QStringLiteral("Numéro de reçu croissant")}, Qt::Vertical, this);
    RadioGroupOrdonner->setObjectName(QStringLiteral("RadioGroupOrdonner"));
    // Alphabetical order is the default. Criteria treats any index other than 1 as alphabetical.
    RadioGroupOrdonner->SetItemIndex(0);
    LabelUtilisateur = NewFeeLabel(this, QStringLiteral("Utilisateur :"), QStringLiteral("LabelUtilisateur"));
    ComboBoxUtilisateur = NewFeeComboBox(this, QStringLiteral("ComboBoxUtilisateur"));
    CheckBoxIgnorerEleveSuspendus = NewFeeCheckBox(this, QStringLiteral("CheckBoxIgnorerEleveSuspendus"),
                                                   QStringLiteral("Ignorer élèves suspendus/exclus"));
    CheckBoxExportToExcel = NewFeeCheckBox(this, QStringLiteral("CheckBoxExportToExcel"), QStringLiteral("Exporter vers Excel"));
    Edit1 = NewFeeEdit(this, QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Indiquer un suffixe à ajouter au nom du fichier JOURNAL_VERSEMENTS"));
    // The file-name suffix can only be edited while the export box is ticked, through
    // CheckBoxExportToExcelClick.
    Edit1->setEnabled(false);
    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Valider"));
    BitBtn4 = NewFeeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("&Fermer"));

    auto* grid = new QGridLayout;
    grid->addWidget(NewFeeLabel(this, QStringLiteral("Du :")), 0, 0);
    grid->addWidget(DateTimePickerDebutPeriode, 0, 1);
    grid->addWidget(NewFeeLabel(this, QStringLiteral("Au :")), 0, 2);
    grid->addWidget(DateTimePickerFinPeriode, 0, 3);
    grid->addWidget(RadioGroupFonctionFrais, 1, 0, 1, 2);
    grid->addWidget(RadioGroupValide, 1, 2, 1, 2);
    grid->addWidget(LabelFraisBanque, 2, 0);
    grid->addWidget(ComboBoxFraisBanque, 2, 1, 1, 3);
    grid->addWidget(RadioGroupOrdonner, 3, 0, 1, 4);
    grid->addWidget(LabelUtilisateur, 4, 0);
    grid->addWidget(ComboBoxUtilisateur, 4, 1, 1, 3);
    grid->addWidget(Critere.RadioGroupCritere, 5, 0, 1, 4);
    grid->addWidget(Critere.Label, 6, 0);
    grid->addWidget(Critere.ComboBoxClasse, 6, 1, 1, 3);
    grid->addWidget(Critere.ComboBoxNiveau, 7, 1, 1, 3);
    grid->addWidget(CheckBoxIgnorerEleveSuspendus, 8, 0, 1, 4);
    grid->addWidget(CheckBoxExportToExcel, 9, 0, 1, 2);
    grid->addWidget(Edit1, 9, 2, 1, 2);
    LayOutFieldsOverButtons(this, grid, {BitBtn1, BitBtn4});
}

void TSelectDate::Prepare()
{
    Critere.Load(m_session.Annee);
    // Index 1 (Non) means the list starts with valid receipts, not cancelled ones.
    RadioGroupValide->SetItemIndex(1);
    const QDate today = QDate::currentDate();
    // Qt numbers the days Monday 1 to Sunday 7. On a Thursday (4) the start moves back 3 days, and
    // on a Sunday (7) back 6, landing on that week's Monday either way.
    DateTimePickerDebutPeriode->setDate(today.addDays(1 - today.dayOfWeek()));
    DateTimePickerFinPeriode->setDate(today);
    // For a bank listing, the fee combo is reused for banks and the user filter and Excel export
    // are hidden. The by-fee choice is forced to Non and locked, so Criteria never reads a fee
    // here.
    if (listingBanque()) {
        LabelFraisBanque->setText(QStringLiteral("Banque"));
        LabelUtilisateur->hide();
        ComboBoxUtilisateur->hide();
        ComboBoxFraisBanque->clear();
        TCBanque::LoadComboboxBanque(ComboBoxFraisBanque, m_session.Annee, false);
        Entity::SelectFirstItem(ComboBoxFraisBanque);
        RadioGroupFonctionFrais->SetItemIndex(1);
        RadioGroupFonctionFrais->setEnabled(false);
        CheckBoxExportToExcel->hide();
        Edit1->hide();
    } else {
        LabelFraisBanque->setText(QStringLiteral("Frais"));
        ComboBoxUtilisateur->clear();
        TCUtilisateur::LoadCombobox(ComboBoxUtilisateur, m_session.Annee, false, true);
        Entity::SelectFirstItem(ComboBoxUtilisateur);
        // The journal starts with all fees, so the fee label and combo stay hidden until
        // RadioGroupFonctionFraisClick shows them for Oui. The fee list is still loaded now.
        RadioGroupFonctionFrais->SetItemIndex(1);
        LabelFraisBanque->hide();
        ComboBoxFraisBanque->hide();
        LoadFrais();
    }
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - Sélectionner une période"));
}

void TSelectDate::RadioGroupCritereClick()
{
    // The fee list depends on the class or level chosen, so it is reloaded after each change of
    // criterion. The bank list does not depend on the criterion and is left alone.
    Critere.Apply();
    if (!listingBanque())
        LoadFrais();
}

void TSelectDate::LoadFrais()
{
    // The list holds only the fees linked to the levels the criterion covers, sorted by label.
    LoadFeeCombo(ComboBoxFraisBanque, FraisLiesAuxNiveaux(Critere.niveauDesFrais(), FeeOrder::ParLibelle));
}

void TSelectDate::RadioGroupFonctionFraisClick()
{
    const bool unFrais = RadioGroupFonctionFrais->ItemIndex() == 0;
    LabelFraisBanque->setVisible(unFrais);
    ComboBoxFraisBanque->setVisible(unFrais);
}

void TSelectDate::CheckBoxExportToExcelClick()
{
    Edit1->setEnabled(CheckBoxExportToExcel->isChecked());
}

JournalCriteria TSelectDate::Criteria() const
{
    JournalCriteria c;
    c.listingBanque = listingBanque();
    c.debut = DateTimePickerDebutPeriode->date();
    c.fin = DateTimePickerFinPeriode->date();
    c.annules = RadioGroupValide->ItemIndex() == 0;
    c.critere = JournalCriteria::Critere(int(Critere.choice()));
    c.codeClasse = Critere.codeClasse();
    c.codeNiveau = Critere.codeNiveau();
    c.ignorerSuspendus = CheckBoxIgnorerEleveSuspendus->isChecked();
    // Index 0, or -1 when nothing is chosen, gives alphabetical order. Only 1 gives order by
    // receipt number.
    c.ordreAlphabetique = RadioGroupOrdonner->ItemIndex() != 1;
    // A bank listing returns here, before any fee or cashier is read, and sets idBanque only when
    // the combo has a current bank.
    if (c.listingBanque) {
        if (const auto banque = Entity::CurrentObject<TCBanque>(ComboBoxFraisBanque))
            c.idBanque = banque->GetID();
        return c;
    }
    // The fee id and label are read only when one fee is asked for. If there is no current fee,
    // idFrais is not set here, and BitBtn1Click checks for that.
    if (RadioGroupFonctionFrais->ItemIndex() == 0) {
        if (const auto frais = Entity::CurrentObject<TCFrais>(ComboBoxFraisBanque)) {
            c.idFrais = frais->GetId();
            c.libelleFrais = frais->GetLibelle();
        }
    }
    // The first item is the pseudo user "Tout": every cashier.
    if (ComboBoxUtilisateur->currentIndex() > 0)
        c.login = Entity::CurrentObject<TCUtilisateur>(ComboBoxUtilisateur)->GetLogin();
    return c;
}

void TSelectDate::BitBtn1Click()
{
    // An invalid period stops the click before any criteria are read.
    if (!PeriodHeld(DateTimePickerDebutPeriode, DateTimePickerFinPeriode, this))
        return;
    const JournalCriteria criteria = Criteria();
    // One fee asked for, and no fee to choose: nothing to do.
    if (!criteria.listingBanque && RadioGroupFonctionFrais->ItemIndex() == 0 && !criteria.idFrais)
        return;
    // Export is only offered for the journal. A bank listing always goes to the preview, even if
    // the hidden box is ticked.
    if (!criteria.listingBanque && CheckBoxExportToExcel->isChecked())
        exportJournalToExcel(criteria);
    else
        printList(criteria);
}

bool TSelectDate::loadRows(const JournalCriteria& criteria, SqlResult& rows)
{
    // Only the export uses this. It loads the whole result at once; on an empty result it shows
    // the message and returns false.
    const BoundStatement statement = JournalVersements::ListQuery(criteria);
    rows = KVDataModule->ClientDataSetDonnees1.open(statement.sql, statement.values);
    if (!rows.isEmpty())
        return true;
    tellNothingListed(criteria);
    return false;
}

void TSelectDate::tellNothingListed(const JournalCriteria& criteria)
{
    // The single-fee journal case gets an information message and every other case a warning. The
    // datasets are closed either way.
    if (criteria.idFrais && !criteria.listingBanque)
        MessageDialogs::Information(AucunVersementFrais, this);
    else
        MessageDialogs::Warning(AucunVersement, this);
    KVDataModule->CloseAllDataSet();
}

void TSelectDate::printList(const JournalCriteria& criteria)
{
    // Read a piece at a time as the pages are laid out: the first page of a
    // year's journal shows without waiting for the server to sort the year.
    const auto pieces = std::make_shared<JournalVersementsPieces>(criteria);
    // The pieces are shared by the report's data source and the total callback, so the total comes
    // from the same pieces the pages read. An AppError raised here or during the preview is shown
    // as an error message.
    try {
        if (pieces->isEmpty()) {
            tellNothingListed(criteria);
            return;
        }
        // The report is local and lives only while the modal preview is open. Its title comes from
        // the criteria.
        Timp_listvers_date report(m_session.Annee, JournalVersementsPieces::Source(pieces), criteria.listingBanque);
        report.QRLabelTitre->setText(JournalVersements::Title(criteria));
        report.TotalWhenSummaryPrints([pieces] { return pieces->total(); });
        PreviewModal(report.QuickRep1, this);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

void TSelectDate::exportJournalToExcel(const JournalCriteria& criteria)
{
    SqlResult rows;
    if (!loadRows(criteria, rows))
        return;
    try {
        // The file name is built from Edit1's suffix. An AppError raised while writing is shown to
        // the user instead of being passed on.
        ExportListToExcel(rows, JournalVersements::ExportFileName(Edit1->text()), JournalVersements::Title(criteria),
                          JournalVersements::ExportColumns());
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

#include "moc_selectdateU.cpp"
