/*
 * Lists expense lines filtered by period, category, expense number and charge name, and opens the
 * dialogs that enter new expenses, change a line's amount or cancel a line. Every filter change
 * and title click calls rafraichtab, which builds a ConsultationDepenses::Filtre from the widgets,
 * reloads the grid and then rewrites the amount column through showAmounts. Prepare sets all
 * filters with m_preparing raised so their signals don't each reload, then reloads once. The
 * grid's right-click menu and shortcuts call the same handlers as the buttons.
 */
#include "expenses/depenseU.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/KVDataModuleU.h"
#include "data/RecordLock.h"
#include "data/ui/EntityCombos.h"
#include "expenses/ConsultationDepenses.h"
#include "expenses/ExpenseRights.h"
#include "expenses/ExpenseWidgets.h"
#include "expenses/UniteCCategorieCharge.h"
#include "expenses/enregdepenseU.h"
#include "expenses/enregsepsU.h"
#include "forms/DateFieldChecks.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupGrid.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormWidgets.h"
#include "data/ListOrder.h"
#include "platform/report/ReportMask.h"
#include "platform/ui/ModalForms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The fifth grid column, mtant, whose cells showAmounts rewrites; it must match the position given
// in SetColumns.
const int colonneDepense = 4;

} // namespace

Tdepense::Tdepense(const UserSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    buildWidgets();
    buildPopupMenu();
}

void Tdepense::buildWidgets()
{
    setObjectName(QStringLiteral("depense"));
    resize(980, 560);

    CheckBoxPeriode = NewFeeCheckBox(this, QStringLiteral("CheckBoxPeriode"), QStringLiteral("Période"));
    DateTimePickerDebut = NewFeeDatePicker(this, QStringLiteral("DateTimePickerDebut"));
    DateTimePickerFin = NewFeeDatePicker(this, QStringLiteral("DateTimePickerFin"));
    CheckBoxCategorie = NewFeeCheckBox(this, QStringLiteral("CheckBoxCategorie"), QStringLiteral("Catégorie"));
    ComboBoxCategorie = NewFeeComboBox(this, QStringLiteral("ComboBoxCategorie"));
    EditNumeroRecu = NamedEdit(this, QStringLiteral("EditNumeroRecu"), 20);
    UnsavedWorkGuard::NotWork(EditNumeroRecu);  // a search: no work to keep
    EditNomCharge = NamedEdit(this, QStringLiteral("EditNomCharge"), 200);
    UnsavedWorkGuard::NotWork(EditNomCharge);  // a search: no work to keep
    DBGrid1 = new TFeeSetupGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns({{QStringLiteral("date_depense"), QStringLiteral("Date"), 100, TFeeSetupGrid::Format::Date},
                         {QStringLiteral("numero_depense"), QStringLiteral("Numéro"), 100},
                         {QStringLiteral("nom_categorie"), QStringLiteral("Catégorie"), 300},
                         {QStringLiteral("nom_charge"), QStringLiteral("Charge"), 300},
                         {QStringLiteral("mtant"), QStringLiteral("Dépense"), 130, TFeeSetupGrid::Format::Number}});
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Nouvelles Dépenses"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Modifier"));
    BitBtn3 = NamedButton(this, QStringLiteral("BitBtn3"), QStringLiteral("&Annuler"));
    BitBtn4 = NamedButton(this, QStringLiteral("BitBtn4"), QStringLiteral("&Fermer"));

    auto* filters = new QGridLayout;
    filters->addWidget(CheckBoxPeriode, 0, 0);
    filters->addWidget(new QLabel(QStringLiteral("Du :"), this), 0, 1);
    filters->addWidget(DateTimePickerDebut, 0, 2);
    filters->addWidget(new QLabel(QStringLiteral("Au :"), this), 0, 3);
    filters->addWidget(DateTimePickerFin, 0, 4);
    filters->addWidget(CheckBoxCategorie, 1, 0);
    filters->addWidget(ComboBoxCategorie, 1, 1, 1, 4);
    filters->addWidget(new QLabel(QStringLiteral("Numéro de la dépense"), this), 0, 5);
    filters->addWidget(EditNumeroRecu, 0, 6);
    filters->addWidget(new QLabel(QStringLiteral("Charge"), this), 1, 5);
    filters->addWidget(EditNomCharge, 1, 6);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(RightButtonRow({BitBtn1, BitBtn2, BitBtn3, BitBtn4}));

    // Skips while m_preparing is set, so the many widget changes in Prepare lead to one reload
    // instead of one per signal.
    const auto refresh = [this] {
        if (!m_preparing)
            rafraichtab();
    };
    // The pickers follow the check box, and the list reloads with or without the period.
    ConnectGuarded(CheckBoxPeriode, &QCheckBox::toggled, this, [this, refresh] {
        DateTimePickerDebut->setEnabled(CheckBoxPeriode->isChecked());
        DateTimePickerFin->setEnabled(CheckBoxPeriode->isChecked());
        refresh();
    });
    // The combo box follows its check box; unchecking drops the category filter at the next
    // reload.
    ConnectGuarded(CheckBoxCategorie, &QCheckBox::toggled, this, [this, refresh] {
        ComboBoxCategorie->setEnabled(CheckBoxCategorie->isChecked());
        refresh();
    });
    ConnectGuarded(DateTimePickerDebut, &QDateEdit::dateChanged, this, refresh);
    ConnectGuarded(DateTimePickerFin, &QDateEdit::dateChanged, this, refresh);
    ConnectGuarded(ComboBoxCategorie, &QComboBox::currentIndexChanged, this, refresh);
    ConnectGuarded(EditNumeroRecu, &QLineEdit::textChanged, this, refresh);
    ConnectGuarded(EditNomCharge, &QLineEdit::textChanged, this, refresh);
    // "Numéro" and "Dépense" both order by amount.
    OnTitleClick(DBGrid1, this,
                 {QStringLiteral("date_depense"), QStringLiteral("numero_depense"), QStringLiteral("nom_categorie"),
                  QStringLiteral("nom_charge"), QString()},
                 [this](const QString& field) {
                     // The clicked field becomes the sort field, but the direction flips on every
                     // click whatever the column: ascending on date, then a click on Catégorie,
                     // gives descending by category.
                     trich = field;
                     trisens = NextSortDirection(trisens);
                     rafraichtab();
                 });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
}

void Tdepense::buildPopupMenu()
{
    // Each action belongs to the grid and is added to it, so with the actions context menu they
    // form its right-click menu and their shortcuts work while it has focus.
    const auto action = [this](const QString& name, const QString& text, const QKeySequence& keys) {
        auto* item = new QAction(text, DBGrid1);
        item->setObjectName(name);
        item->setShortcut(keys);
        DBGrid1->addAction(item);
        return item;
    };
    MenuModifier = action(QStringLiteral("Modifier1"), QStringLiteral("&Modifier"), QKeySequence(QStringLiteral("Ctrl+M")));
    MenuAnnuler = action(QStringLiteral("Annuler1"), QStringLiteral("&Annueler"), QKeySequence(QStringLiteral("Ctrl+A")));
    MenuNouvelles = action(QStringLiteral("NouvellesDepenses1"), QStringLiteral("&Nouvelles Dépenses"),
                           QKeySequence(QStringLiteral("Ctrl+N")));
    // The grid's right-click menu is built from the actions added to it.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(MenuModifier, &QAction::triggered, this, [this] { BitBtn2Click(); });
    connect(MenuAnnuler, &QAction::triggered, this, [this] { BitBtn3Click(); });
    connect(MenuNouvelles, &QAction::triggered, this, [this] { BitBtn1Click(); });
}

void Tdepense::Prepare()
{
    // Raised so that the checks, dates and combo box set below don't each trigger a reload.
    m_preparing = true;
    trisens = QStringLiteral("asc");
    // The default sort field, passed unchanged to the filter as trich.
    trich = QStringLiteral("C.lib");
    const QDate today = QDate::currentDate();
    CheckBoxPeriode->setChecked(true);
    CheckBoxCategorie->setChecked(false);
    // The period runs from the first day of the current month to today.
    DateTimePickerDebut->setDate(QDate(today.year(), today.month(), 1));
    DateTimePickerFin->setDate(today);
    DateTimePickerDebut->setEnabled(true);
    DateTimePickerFin->setEnabled(true);
    // Loaded with the "all" item at index 0, and disabled because the category filter starts off.
    TCCategorieCharge::LoadComboBox(ComboBoxCategorie, m_session.Annee, true);
    ComboBoxCategorie->setEnabled(false);
    EditNumeroRecu->clear();
    EditNomCharge->clear();
    // Dropped before the single reload that follows.
    m_preparing = false;
    rafraichtab();
    // Buttons and menu items that write follow the same right, so the shortcuts cannot get round a
    // disabled button.
    const bool mayWrite = MayWriteExpenses(m_session);
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3})
        button->setEnabled(mayWrite);
    for (QAction* item : {MenuModifier, MenuAnnuler, MenuNouvelles})
        item->setEnabled(mayWrite);
    setWindowTitle(ExpenseCaption(QStringLiteral("  --  Gestion des dépenses.")));
}

void Tdepense::rafraichtab()
{
    // A period that is no period lists nothing: the list stays as it was.
    if (CheckBoxPeriode->isChecked() && !PeriodHeld(DateTimePickerDebut, DateTimePickerFin, this))
        return;
    // Starts empty: a filter left unset here is not applied.
    ConsultationDepenses::Filtre filtre;
    filtre.nomCharge = EditNomCharge->text();
    filtre.numeroDepense = EditNumeroRecu->text();
    // Index 0 is the "all" item, so it, like an unchecked box, leaves idCategorie unset; an item
    // without a category object gives 0.
    if (CheckBoxCategorie->isChecked() && ComboBoxCategorie->currentIndex() > 0) {
        const auto category = Entity::CurrentObject<TCCategorieCharge>(ComboBoxCategorie);
        filtre.idCategorie = category ? category->GetId() : 0;
    }
    // The dates are passed only when the period is checked.
    if (CheckBoxPeriode->isChecked()) {
        filtre.debut = DateTimePickerDebut->date();
        filtre.fin = DateTimePickerFin->date();
    }
    filtre.trich = trich;
    filtre.trisens = trisens;
    // showAmounts runs after Load, since Load refills the cells it rewrites.
    DBGrid1->Load(ConsultationDepenses::Liste(filtre));
    showAmounts();
}

void Tdepense::showAmounts()
{
    // Each row's mtant value is shown with the "#,##0" mask followed by " F CFA"; a row without a
    // cell in that column is skipped.
    for (int row = 0; row < DBGrid1->Rows().size(); ++row) {
        if (QTableWidgetItem* item = DBGrid1->item(row, colonneDepense))
            item->setText(ReportMask::FormatNumber(DBGrid1->Rows().value(row, QStringLiteral("mtant")).toDouble(),
                                                   QStringLiteral("#,##0"))
                          + QStringLiteral(" F CFA"));
    }
}

void Tdepense::BitBtn1Click()
{
    // Prepare(1) returns false, after warning, when the year has no category, and then the entry
    // dialog is never shown.
    Tenregdepense entry(m_session, this);
    RunGuarded(this, [&] {
        if (!entry.Prepare(1))
            return;
        ShowModal(entry);
        // The expenses just entered join the list.
        rafraichtab();
    });
}

void Tdepense::BitBtn2Click()
{
    // With an empty grid there is no line to change.
    if (DBGrid1->IsEmpty()) {
        RefuseExpenseInput(QStringLiteral("Aucune dépense à modifier."), this);
        return;
    }
    Tenregseps dialog(m_session, this);
    // Read now, not from the list: the change compares with the amount shown.
    std::optional<RecordAsRead> lue;
    // Reads the line by its id_lignedepense; an exception is handled by RunGuarded and leaves lue
    // empty.
    RunGuarded(this, [&] { lue = ConsultationDepenses::LigneLue(DBGrid1->Value(QStringLiteral("id_lignedepense")).toInt()); });
    // No line read means it was deleted elsewhere: the user is told and the list reloads.
    if (!lue) {
        RefuseExpenseInput(RecordLock::DeletedElsewhere(QStringLiteral("Cette ligne de dépense"), true), this);
        RunGuarded(this, [this] { rafraichtab(); });
        return;
    }
    // The dialog gets the line as read and its amount in cents; OnChanged reloads this list after
    // a change.
    dialog.LigneLue = lue;
    dialog.JvValidateEdit1->SetScaled(CentsOf(lue->value(QStringLiteral("mtant"))));
    dialog.OnChanged = [this] { rafraichtab(); };
    dialog.setWindowTitle(ExpenseCaption(QStringLiteral(" -- Saisissez le nouveau montant.")));
    ShowModal(dialog);
}

void Tdepense::BitBtn3Click()
{
    // With an empty grid there is no line to cancel.
    if (DBGrid1->IsEmpty()) {
        RefuseExpenseInput(QStringLiteral("Aucune dépense à annuler."), this);
        return;
    }
    if (!MessageDialogs::Confirm(QStringLiteral("Voulez-vous vraiment annuler cette dépense ?"), this))
        return;
    // The line as the list shows it: a line changed or cancelled at another
    // desk since the list was read is not cancelled unseen.
    const RecordAsRead lue = ConsultationDepenses::LigneMontree(DBGrid1->Rows(), DBGrid1->CurrentRecord());
    // A failure is told by the handler, which also reloads the list; the success message is then
    // skipped.
    if (!SaveFromForm([&] { ConsultationDepenses::AnnulerLigne(m_session, lue); },
                      ExpenseSaveFailure(this, [this] { rafraichtab(); })))
        return;
    RunGuarded(this, [this] { rafraichtab(); });
    // Told only once the deletion is committed.
    MessageDialogs::Plain(QStringLiteral("Suppression réalisée avec succès."), this);
}

void Tdepense::done(int result)
{
    // Runs on every way of closing the dialog, accept or reject, before the base class ends it.
    KVDataModule->CloseAllDataSet();
    QDialog::done(result);
}

#include "moc_depenseU.cpp"
