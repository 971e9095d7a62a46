/*
 * Lists a year's payment receipts, filtered by class, fee, instalment and receipt state, by a
 * search criterion with its text, and optionally by a date period. It acts on the selected
 * receipt: new payment, cancellation, reprint, duplicate and bank reference change. Preparer must
 * run first: it fills every filter with signals blocked and reads the list once. Each later filter
 * change goes through refreshFromChange, which builds the criteria from the widgets and reopens
 * the model; the model reads a first screen and fetches more rows as the grid scrolls. Button
 * states follow the current row's etat, and each handler checks that rule again before it acts.
 */
#include "fees/payments/forms/UnitListeVersement.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCBanque.h"
#include "fees/payments/engine/ReferenceBanqueRecu.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCFrais.h"
#include "data/ui/EntityCombos.h"
#include "fees/payments/engine/DoubleAuthentication.h"
#include "fees/payments/forms/ListeVersementBoutons.h"
#include "fees/payments/forms/ListeVersementModel.h"
#include "fees/payments/forms/ModiReferenceBanqueRecu.h"
#include "fees/payments/engine/PaymentCancellation.h"
#include "fees/payments/engine/PaymentEntryRules.h"
#include "fees/payments/forms/ReceiptPrint.h"
#include "forms/UnitDoubleAuthentication.h"
#include "fees/payments/forms/listinscU.h"
#include "forms/DateFieldChecks.h"
#include "forms/FeeSetupTexts.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "data/ListOrder.h"
#include "platform/report/ReportHooks.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/RecordGrid.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Prefix of failure messages; the error's own text follows it on the next line.
const QString echecOperation = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");

QGroupBox* titledBox(QWidget* parent, const char* name, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

TFormListeVersement::TFormListeVersement(const StudentSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormListeVersement"));
    buildForm();
    connectEvents();
}

TFormListeVersement::~TFormListeVersement() = default;

void TFormListeVersement::buildForm()
{
    // criteres casts the checked index straight to ListeVersementsCriteres::Critere, so indexes 0
    // to 3 map, in this order, onto that enum's values. The items are laid out in two columns.
    RadioGroup1 = new TRadioGroup(QStringLiteral("Critère de recherche"),
                                  {QStringLiteral("Nom(s)"), QStringLiteral("Matricule"), QStringLiteral("Numéro reçu"),
                                   QStringLiteral("N° Ref. Banque")},
                                  2, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    EditRecherche = NewFeeEdit(this, QStringLiteral("EditRecherche"), 40);
    UnsavedWorkGuard::NotWork(EditRecherche);  // a search: no work to keep
    SetUpperCaseSearch(EditRecherche);
    auto* recherche = titledBox(this, "GroupBoxRecherche", QStringLiteral("Recherche"));
    (new QHBoxLayout(recherche))->addWidget(EditRecherche);

    auto* periode = titledBox(this, "GroupBoxPeriode", QStringLiteral("Période"));
    CheckBoxFiltrerPeriode = NewFeeCheckBox(periode, QStringLiteral("CheckBoxFiltrerPeriode"), QString());
    DateTimePickerDebutPeriode = NewFeeDatePicker(periode, QStringLiteral("DateTimePickerDebutPeriode"));
    DateTimePickerFinPeriode = NewFeeDatePicker(periode, QStringLiteral("DateTimePickerFinPeriode"));
    auto* periodeLayout = new QHBoxLayout(periode);
    periodeLayout->addWidget(CheckBoxFiltrerPeriode);
    periodeLayout->addWidget(NewFeeLabel(periode, QStringLiteral("Du :")));
    periodeLayout->addWidget(DateTimePickerDebutPeriode);
    periodeLayout->addWidget(NewFeeLabel(periode, QStringLiteral("Au :")));
    periodeLayout->addWidget(DateTimePickerFinPeriode);

    auto* classe = titledBox(this, "GroupBoxClasse", QStringLiteral("Classe"));
    ComboBoxClasse = NewFeeComboBox(classe, QStringLiteral("ComboBoxClasse"));
    ComboBoxClasse->setMinimumWidth(180);
    (new QHBoxLayout(classe))->addWidget(ComboBoxClasse);

    auto* frais = titledBox(this, "GroupBoxFrais", QStringLiteral("Sélectionner un frais et une tranche"));
    ComboBoxFrais = NewFeeComboBox(frais, QStringLiteral("ComboBoxFrais"));
    ComboBoxFrais->setMinimumWidth(180);
    ComboBoxTranche = NewFeeComboBox(frais, QStringLiteral("ComboBoxTranche"));
    auto* fraisLayout = new QHBoxLayout(frais);
    fraisLayout->addWidget(NewFeeLabel(frais, QStringLiteral("Frais :")));
    fraisLayout->addWidget(ComboBoxFrais);
    fraisLayout->addWidget(NewFeeLabel(frais, QStringLiteral("Tranche :")));
    fraisLayout->addWidget(ComboBoxTranche);

    CheckBoxVersementValide
        = NewFeeCheckBox(this, QStringLiteral("CheckBoxVersementValide"), QStringLiteral("Versement valide"));
    // Three states, read by criteres: checked lists valid receipts, unchecked lists cancelled
    // ones, partial lists all of them.
    CheckBoxVersementValide->setTristate(true);

    m_model = new ListeVersementModel(this);
    // Columns gives both the grid's columns and the sort field chosen by a header click.
    DBGrid1 = NewRecordGrid(this, QStringLiteral("DBGrid1"), m_model, ListeVersementModel::Columns);
    DBGrid1->setMinimumSize(900, 380);

    BitBtn1 = NewFeeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Nouveau"));
    BitBtnAnnuler = NewFeeButton(this, QStringLiteral("BitBtnAnnuler"), QStringLiteral("&Annuler"));
    BitBtnReimprimer = NewFeeButton(this, QStringLiteral("BitBtnReimprimer"), QStringLiteral("Réimprimer"));
    BitBtn3 = NewFeeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("&Duplicata"));
    BitBtnModifRefBanque
        = NewFeeButton(this, QStringLiteral("BitBtnModifRefBanque"), QStringLiteral("Modifier Ref. Reçu Banque"));
    BitBtn4 = NewFeeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("&Fermer"));

    auto* filters = new QGridLayout;
    filters->addWidget(RadioGroup1, 0, 0);
    filters->addWidget(recherche, 0, 1);
    filters->addWidget(periode, 0, 2);
    filters->addWidget(classe, 1, 0);
    filters->addWidget(frais, 1, 1);
    filters->addWidget(CheckBoxVersementValide, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(
        NewFeeButtonRow({BitBtn1, BitBtnAnnuler, BitBtnReimprimer, BitBtn3, BitBtnModifRefBanque, BitBtn4}));
}

void TFormListeVersement::connectEvents()
{
    // Class and fee changes reload the combos that depend on them before rereading. Every other
    // filter rereads directly. The radio group only clears the search text, and that text change
    // is what rereads.
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { ComboBoxClasseChange(); });
    connect(ComboBoxFrais, &QComboBox::currentIndexChanged, this, [this] { ComboBoxFraisChange(); });
    connect(ComboBoxTranche, &QComboBox::currentIndexChanged, this, [this] { refreshFromChange(); });
    connect(CheckBoxVersementValide, &QCheckBox::stateChanged, this, [this] { refreshFromChange(); });
    connect(CheckBoxFiltrerPeriode, &QCheckBox::stateChanged, this, [this] { CheckBoxFiltrerPeriodeClick(); });
    connect(EditRecherche, &QLineEdit::textChanged, this, [this] { refreshFromChange(); });
    connect(DateTimePickerDebutPeriode, &QDateEdit::dateChanged, this, [this] { refreshFromChange(); });
    connect(DateTimePickerFinPeriode, &QDateEdit::dateChanged, this, [this] { refreshFromChange(); });
    connect(RadioGroup1, &TRadioGroup::clicked, this, [this] { RadioGroup1Click(); });
    // A header click sorts by the clicked column's field.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormListeVersement::DBGrid1TitleClick);
    // Moving the current row sets the cancel and reprint buttons for that row's state.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ClientDataSet1AfterScroll(); });
    // Read failures the model reports by signal are shown as errors.
    connect(m_model, &ListeVersementModel::readFailed, this,
            [this](const QString& message) { MessageDialogs::Error(message, this); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormListeVersement::BitBtn1Click);
    connect(BitBtnAnnuler, &QPushButton::clicked, this, &TFormListeVersement::BitBtnAnnulerClick);
    // Réimprimer asks Prepare for a plain copy (duplicata false); Duplicata asks for the duplicate
    // mark (duplicata true).
    connect(BitBtnReimprimer, &QPushButton::clicked, this, [this] { ReimprimerRecu(true); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { ReimprimerRecu(false); });
    connect(BitBtnModifRefBanque, &QPushButton::clicked, this, &TFormListeVersement::BitBtnModifRefBanqueClick);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormListeVersement::Preparer(bool menuVersementNouveau)
{
    // Default order: by the dat field, descending.
    Trisens = QStringLiteral("desc");
    Trich = QStringLiteral("dat");
    {
        // Each filter is set without its refresh: the list is read once, at the end.
        const QSignalBlocker classes(ComboBoxClasse), fees(ComboBoxFrais), instalments(ComboBoxTranche),
            state(CheckBoxVersementValide), period(CheckBoxFiltrerPeriode), criterion(RadioGroup1),
            search(EditRecherche), start(DateTimePickerDebutPeriode), end(DateTimePickerFinPeriode);
        TCClasse::LoadComboboxClasse(ComboBoxClasse, m_session.Annee, QString(), true);
        // criteres and LoadFrais treat index 0 as no class filter.
        Entity::SelectFirstItem(ComboBoxClasse);
        // Fees depend on the selected class and instalments on the selected fee, so these three
        // are loaded in this order.
        LoadFrais();
        LoadTranche();
        // Partial: receipts in every state.
        CheckBoxVersementValide->setCheckState(Qt::PartiallyChecked);
        CheckBoxFiltrerPeriode->setChecked(false);
        RadioGroup1->SetItemIndex(0);
        const QDate today = GetServerDateTime().date();
        // The period defaults to the current week up to today. dayOfWeek is 1 for Monday, so on a
        // Thursday (4) the start is today plus (1 - 4), which is three days back.
        DateTimePickerDebutPeriode->setDate(today.addDays(1 - today.dayOfWeek()));
        DateTimePickerFinPeriode->setDate(today);
        // The dates stay disabled until the period box is checked.
        DateTimePickerDebutPeriode->setEnabled(false);
        DateTimePickerFinPeriode->setEnabled(false);
        EditRecherche->clear();
        EditRecherche->setMaxLength(40);
    }
    // The buttons that do not depend on the current row are set once here.
    BitBtn1->setEnabled(ListeVersementBoutons::Nouveau(menuVersementNouveau));
    BitBtnModifRefBanque->setEnabled(
        ListeVersementBoutons::ModifierReferenceBanque(menuVersementNouveau, m_session.Annee));
    BitBtn3->setEnabled(ListeVersementBoutons::Duplicata(m_session));
    setWindowTitle(FeeSetupCaption(QStringLiteral(" - Gestion des versements de pension")));
    // The only read of the list, after every filter holds its initial value.
    refreshFromChange();
}

void TFormListeVersement::LoadFrais()
{
    // Filling the combo emits no change signal. The caller decides when to reload the instalments
    // and reread.
    const QSignalBlocker quiet(ComboBoxFrais);
    ComboBoxFrais->clear();
    // The first entry carries id -1. criteres passes that id on as IdFrais, and LoadTranche lists
    // no instalment for it.
    Entity::AddItem(ComboBoxFrais, QStringLiteral("(Tous les frais)"),
                    std::make_shared<TCFrais>(-1, QStringLiteral("Tous les frais"), 0, 0));
    QString codeClasse;
    // At index 0, codeClasse stays empty when the fees are queried.
    if (ComboBoxClasse->currentIndex() > 0) {
        if (const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse))
            codeClasse = classe->GetCode();
    }
    const SqlResult rows = ListeVersements::Frais(codeClasse);
    for (int row = 0; row < rows.size(); ++row)
        Entity::AddItem(ComboBoxFrais, rows.text(row, QStringLiteral("Libelle")),
                        std::make_shared<TCFrais>(rows.value(row, QStringLiteral("ID")).toInt(),
                                                  rows.text(row, QStringLiteral("Libelle")),
                                                  rows.value(row, QStringLiteral("Montant")).toDouble(),
                                                  rows.value(row, QStringLiteral("Priorite")).toInt()));
    // Always ends on the all-fees entry.
    ComboBoxFrais->setCurrentIndex(0);
}

void TFormListeVersement::LoadTranche()
{
    // Instalments are kept by their id: the filter needs nothing else of them.
    const QSignalBlocker quiet(ComboBoxTranche);
    ComboBoxTranche->clear();
    // The all-instalments entry stores -1 as its data. criteres reads the data only for an index
    // above 0.
    ComboBoxTranche->addItem(QStringLiteral("(Toutes les tranches)"), -1);
    const auto frais = Entity::CurrentObject<TCFrais>(ComboBoxFrais);
    // For all fees, or when no fee object is current, only the all-instalments entry remains.
    if (frais && frais->GetId() != -1) {
        const SqlResult rows = ListeVersements::Tranches(frais->GetId());
        for (int row = 0; row < rows.size(); ++row)
            ComboBoxTranche->addItem(QStringLiteral("Tranche ") + rows.text(row, QStringLiteral("Ordre")),
                                     rows.value(row, QStringLiteral("ID")).toInt());
    }
    ComboBoxTranche->setCurrentIndex(0);
}

// A snapshot of the widgets taken at each read. Rafraichirtab's lambda copies it, so pieces
// fetched later on scroll use the filters as they stood when the list was opened.
ListeVersementsCriteres TFormListeVersement::criteres() const
{
    ListeVersementsCriteres c;
    if (ComboBoxClasse->currentIndex() > 0) {
        if (const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse))
            c.CodeClasse = classe->GetCode();
    }
    if (const auto frais = Entity::CurrentObject<TCFrais>(ComboBoxFrais))
        c.IdFrais = frais->GetId();
    if (ComboBoxTranche->currentIndex() > 0)
        c.IdTranche = ComboBoxTranche->currentData().toInt();
    switch (CheckBoxVersementValide->checkState()) {
    case Qt::Checked:
        c.EtatRecu = ListeVersementsCriteres::Etat::Valides;
        break;
    case Qt::Unchecked:
        c.EtatRecu = ListeVersementsCriteres::Etat::Annules;
        break;
    default:
        c.EtatRecu = ListeVersementsCriteres::Etat::Tous;
    }
    // With no item checked (index -1), max falls back to the first criterion.
    c.CritereRecherche = static_cast<ListeVersementsCriteres::Critere>(std::max(0, RadioGroup1->ItemIndex()));
    c.Recherche = EditRecherche->text();
    c.FiltrerPeriode = CheckBoxFiltrerPeriode->isChecked();
    c.Debut = DateTimePickerDebutPeriode->date();
    c.Fin = DateTimePickerFinPeriode->date();
    // The sort field and direction come from the last header click, or from Preparer's defaults.
    c.Trich = Trich;
    c.Trisens = Trisens;
    return c;
}

void TFormListeVersement::Rafraichirtab()
{
    // A period that is no period lists nothing: the list stays as it was.
    if (CheckBoxFiltrerPeriode->isChecked()
        && !PeriodHeld(DateTimePickerDebutPeriode, DateTimePickerFinPeriode, this))
        return;
    // The first screen is read first; the rest as the grid is scrolled.
    const ListeVersementsCriteres listed = criteres();
    // The model keeps this reader and calls it with the rows it already holds and a count to get
    // each further piece. FirstPieceRows sets the size of the first read.
    m_model->open([listed](const SqlResult& held, int count) { return ListeVersements::Suite(listed, held, count); },
                  FirstPieceRows);
    // Selects the first row when there is one, otherwise clears the current index; the buttons are
    // then set for that state.
    SelectRow(m_model->rowCount() > 0 ? 0 : -1);
    ClientDataSet1AfterScroll();
}

// A failed read empties the list instead of keeping rows from other filters. The buttons are then
// re-evaluated with no current row, and the message is shown.
void TFormListeVersement::refreshFromChange()
{
    try {
        Rafraichirtab();
    } catch (const AppError& error) {
        m_model->setRows(SqlResult());
        ClientDataSet1AfterScroll();
        MessageDialogs::Error(error.message(), this);
    }
}

// A failure while loading the combos is shown, but the list is still reread with whatever the
// combos now hold.
void TFormListeVersement::ComboBoxClasseChange()
{
    try {
        LoadFrais();
        LoadTranche();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    refreshFromChange();
}

void TFormListeVersement::ComboBoxFraisChange()
{
    try {
        LoadTranche();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    refreshFromChange();
}

// The dates are enabled only while the period filter is on; toggling the box rereads in either
// direction.
void TFormListeVersement::CheckBoxFiltrerPeriodeClick()
{
    const bool filtrer = CheckBoxFiltrerPeriode->isChecked();
    DateTimePickerDebutPeriode->setEnabled(filtrer);
    DateTimePickerFinPeriode->setEnabled(filtrer);
    refreshFromChange();
}

// When the text was not empty, clearing it emits textChanged, and that rereads the list.
void TFormListeVersement::RadioGroup1Click()
{
    // Clearing an empty box changes nothing: the list already holds every receipt.
    EditRecherche->clear();
}

void TFormListeVersement::DBGrid1TitleClick(int column)
{
    // Clicks outside the known columns, such as -1, are ignored.
    if (column < 0 || column >= int(std::size(ListeVersementModel::Columns)))
        return;
    Trich = QString::fromLatin1(ListeVersementModel::Columns[column].field);
    // The new direction comes from NextSortDirection applied to the current one, whichever column
    // was sorted before.
    Trisens = NextSortDirection(Trisens);
    refreshFromChange();
}

void TFormListeVersement::ClientDataSet1AfterScroll()
{
    // With no current row, etat is empty.
    const QString etat = currentText(QStringLiteral("etat"));
    BitBtnAnnuler->setEnabled(ListeVersementBoutons::Annuler(m_session, etat));
    BitBtnReimprimer->setEnabled(ListeVersementBoutons::Reimprimer(m_session, etat));
}

const SqlResult& TFormListeVersement::Rows() const
{
    return m_model->rows();
}

// Gives -1 when there is no valid index or when the index lies past the held rows, so callers
// never read outside Rows.
int TFormListeVersement::CurrentRow() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() && current.row() < m_model->rowCount() ? current.row() : -1;
}

// Any row out of range, -1 included, clears the current index so that no receipt stays selected.
void TFormListeVersement::SelectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        DBGrid1->setCurrentIndex(QModelIndex());
        return;
    }
    DBGrid1->setCurrentIndex(m_model->index(row, 0));
    DBGrid1->selectRow(row);
}

QString TFormListeVersement::currentText(const QString& field) const
{
    const int row = CurrentRow();
    return row < 0 ? QString() : Rows().text(row, field);
}

void TFormListeVersement::BitBtn1Click()
{
    // The slot acts only while the button is enabled.
    if (!BitBtn1->isEnabled())
        return;
    try {
        TListInsc picker(m_session, this);
        picker.PrepareForCommand(4, QStringLiteral("asc"), false);
        picker.setWindowTitle(FeeSetupCaption(QStringLiteral(" - Liste des élèves inscrits")));
        ShowModal(picker);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    // Reread after the picker closes, even after an error, so the list shows any payment made
    // meanwhile.
    refreshFromChange();
}

void TFormListeVersement::BitBtnAnnulerClick()
{
    // Empty when no row is current.
    const QString numero = currentText(QStringLiteral("NUMERO"));
    if (numero.isEmpty()) {
        PlayFailureSound();
        MessageDialogs::Plain(QStringLiteral("Aucun versement sélectionné."), this);
        return;
    }
    // The button's rule holds for the handler too.
    if (!ListeVersementBoutons::Annuler(m_session, currentText(QStringLiteral("etat"))))
        return;
    try {
        // Checked against the database before the user is asked. A non-empty text is the reason
        // the receipt cannot be cancelled.
        const QString refusal = CancellationRefusal(numero);
        if (!refusal.isEmpty()) {
            PlayFailureSound();
            MessageDialogs::Plain(refusal, this);
            // Cancelled meanwhile, by another desk or by an earlier try whose
            // reply was lost: the list showed it valid.
            rereadShowing(numero);
            return;
        }
        // Confirmation comes next, then the second authentication when the year has it switched
        // on. A refusal at either step ends here with nothing changed.
        if (!MessageDialogs::Confirm(QStringLiteral("Confirmez-vous l'annulation de ce versement?"), this))
            return;
        if (DoubleAuthentication::IsSwitchedOn(m_session.Annee) && !PassesDoubleAuthentication(this, m_session.Annee)) {
            MessageDialogs::Error(
                QStringLiteral("Impossible d'annuler ce versement.\r\nLa double authentification activée a échoué."),
                this);
            return;
        }
    } catch (const AppError& error) {
        PlayFailureSound();
        MessageDialogs::Plain(echecOperation + error.message(), this);
        return;
    }
    // SaveFromForm runs the cancellation and reports failure as a plain message with the prefix.
    // After a failure, the list is reread and the same receipt reselected, so the state shown is
    // the one the database holds.
    bool foundAfterLostReply = false;
    if (!SaveFromForm([&] {
            // FoundAfterLostReply means the connection dropped during the save but the server
            // holds the cancellation. Success is then reported with that explanation.
            foundAfterLostReply = CancelPaymentInTransaction(numero, m_session.Login).how
                                  == MarkedSaveOutcome::How::FoundAfterLostReply;
        },
                      {.errorPrefix = echecOperation,
                       .parent = this,
                       .kind = MessageKind::Plain,
                       .afterFailure = [&] { rereadShowing(numero); }}))
        return;
    PlaySuccessSound();
    MessageDialogs::Plain(foundAfterLostReply
                              ? QStringLiteral("La connexion au serveur de base de données a été perdue pendant "
                                               "l'annulation, mais le serveur l'a vérifié : versement annulé avec "
                                               "succès.")
                              : QStringLiteral("Versement annulé avec succès."),
                          this);
    // Reread so the cancelled receipt shows its new state and the buttons follow it.
    refreshFromChange();
}

// Rereads the list with the current filters and reselects the receipt numero. If the read fails,
// the list stays as the model holds it.
void TFormListeVersement::rereadShowing(const QString& numero)
{
    try {
        Rafraichirtab();
    } catch (const AppError&) {
        return;
    }
    // Never another receipt in its place, which the next click would cancel;
    // one past the first screen is read on to, as scrolling would.
    int row = -1;
    // searched resumes after the last row compared, so each row is compared once across the
    // fetches.
    int searched = 0;
    // The search stops when the receipt is found, when nothing more can be fetched, or when a
    // fetch adds no row. If it is not found, row stays -1 and no row is selected.
    while (row < 0) {
        for (; searched < m_model->rowCount() && row < 0; ++searched)
            if (Rows().text(searched, QStringLiteral("NUMERO")) == numero)
                row = searched;
        if (row >= 0 || !m_model->canFetchMore({}))
            break;
        m_model->fetchMore({});
        // A fetch that adds no row ends the search.
        if (m_model->rowCount() == searched)
            break;
    }
    SelectRow(row);
    ClientDataSet1AfterScroll();
}

// Reimpression true prints a plain copy; false prints the receipt with the duplicate mark.
void TFormListeVersement::ReimprimerRecu(bool Reimpression)
{
    const QString numero = currentText(QStringLiteral("NUMERO"));
    if (numero.isEmpty()) {
        PlayFailureSound();
        MessageDialogs::Warning(QStringLiteral("Aucun Versement sélectionné."), this);
        return;
    }
    const QString etat = currentText(QStringLiteral("etat"));
    // The reprint rule depends on the row's state; the duplicate rule depends only on the session.
    if (Reimpression ? !ListeVersementBoutons::Reimprimer(m_session, etat) : !ListeVersementBoutons::Duplicata(m_session))
        return;
    try {
        // ReceiptPrint owns the prepared document, so it stays on the stack for the whole modal
        // preview.
        ReceiptPrint recu(m_session.Annee, m_session.Login);
        PreviewModal(recu.Prepare(numero, !Reimpression), this);
    } catch (const AppError& error) {
        MessageDialogs::Plain(PaymentEntryRules::EchecImpression + error.message(), this);
    }
}

void TFormListeVersement::BitBtnModifRefBanqueClick()
{
    // A missing selection is reported before the enabled check, so it warns even while the button
    // is off.
    const int row = CurrentRow();
    if (row < 0) {
        PlayFailureSound();
        MessageDialogs::Warning(QStringLiteral("Aucun versement sélectionné."), this);
        return;
    }
    if (!BitBtnModifRefBanque->isEnabled())
        return;
    try {
        TFormModifReferenceBanque dialog(m_session, this);
        dialog.EditMatricule->setText(Rows().text(row, QStringLiteral("mat")));
        dialog.EditNomsPrenoms->setText(Rows().text(row, QStringLiteral("nomp")));
        dialog.EditClasse->setText(Rows().text(row, QStringLiteral("classe")));
        dialog.EditNumeroRecu->setText(Rows().text(row, QStringLiteral("NUMERO")));
        // Read now, not from the list: the save compares with what the dialog shows.
        dialog.Lu = ReferenceBanqueRecu::Lire(Rows().text(row, QStringLiteral("NUMERO")));
        // A receipt number with nothing stored under it is reported as invalid and ends in the
        // catch below.
        if (!dialog.Lu)
            throw AppError(QStringLiteral("Numéro de reçu invalide."));
        dialog.AfficherReference(dialog.Lu->text(QStringLiteral("numero_quitancier")));
        // The amount is shown formatted from the list row's cents.
        dialog.MontantDuVersement = PaymentAmountText(CentsOf(Rows().value(row, QStringLiteral("montant_du_versement"))));
        TCBanque::LoadComboboxBanque(dialog.ComboBoxBanque, m_session.Annee, false);
        // With no bank configured, the method returns before the dialog opens and without
        // rereading the list.
        if (dialog.ComboBoxBanque->count() == 0) {
            MessageDialogs::Warning(
                QStringLiteral("Aucune banque configurée.\r\nAller dans le menu Scolarite/Gestion des banques/caisses."),
                this);
            return;
        }
        // The row's bank is preselected by its exact name. With no match, findText gives -1 and
        // the combo shows no bank.
        dialog.ComboBoxBanque->setCurrentIndex(
            dialog.ComboBoxBanque->findText(Rows().text(row, QStringLiteral("nom_banque")), Qt::MatchExactly));
        dialog.setWindowTitle(FeeSetupCaption(QStringLiteral(" -- Modifier la banque")));
        ShowModal(dialog);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    // Reread after the dialog, and after an error, so the list shows any changed bank reference.
    refreshFromChange();
}

#include "moc_UnitListeVersement.cpp"
