/*
 * Defines the journal viewer dialog. It holds the filter widgets, a grid of journal rows and a
 * read-only memo that shows the label of the current row. Every filter change goes through
 * filtersChanged to RafraichirTab, which reruns JournalQuery::List and refills the grid.
 * ResetForYear sets every filter for a school year and loads the list once, with m_resetting
 * holding back the refreshes in between. A click on a column title changes the sort and reloads.
 * Printing builds TImprimeJournal from the same Filter, so paper and grid show the same rows.
 */
#include "shell/admin/JournalU.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/CVFonctions.h"
#include "data/JournalConstants.h"
#include "data/text/NameScripts.h"
#include "data/entities/UniteCUtilisateur.h"
#include "data/ui/EntityCombos.h"
#include "forms/ApplicationTitle.h"
#include "forms/DateFieldChecks.h"
#include "forms/FormWidgets.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportHooks.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RecordGrid.h"
#include "platform/ui/TypedDateEdit.h"
#include "platform/ui/UpperCaseValidator.h"
#include "shell/admin/ImprimeJournalU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <iterator>

TJournal* Journal = nullptr;

namespace {

// A column's position here is its header section index. Its field name is both the value the
// display function receives and the sort column handed to OrderBy. The label is not a column; the
// memo shows it.
const GridColumn gridColumns[] = {
    {"utilisateur", "Utilisateur", 100}, {"date", "Date", 80},        {"heure", "Heure", 50},
    {"poste", "Machine", 200},           {"domaine", "Domaine", 250}, {"operation", "Opération", 110},
};

// What a grid cell shows: dates dd/MM/yyyy and times to the minute, as they
// were written, whatever type the driver hands them in.
QString displayed(const QString& field, const QVariant& value)
{
    // Null values are shown as empty text before any type conversion is tried.
    if (value.isNull())
        return {};
    if (field == QLatin1String("date"))
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (field == QLatin1String("heure"))
        return value.toTime().toString(QStringLiteral("HH:mm"));
    // The account as no other can read: a look-alike login shows its codes.
    if (field == QLatin1String("utilisateur"))
        return NameScripts::ShownCode(value.toString());
    return value.toString();
}

// Wraps one widget in a captioned group box. Qt parenting gives the box to the parent widget.
QGroupBox* box(QWidget* parent, const QString& caption, QWidget* content)
{
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(content);
    return group;
}

QDateEdit* datePicker(QWidget* parent, const QString& name)
{
    auto* picker = new TypedDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return picker;
}

QTimeEdit* timePicker(QWidget* parent, const QString& name)
{
    auto* picker = new QTimeEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    return picker;
}

} // namespace

TJournal::TJournal(QWidget* parent) : QDialog(parent)
{
    buildWidgets();
    connectFilters();
}

void TJournal::buildWidgets()
{
    setObjectName(QStringLiteral("Journal"));
    SetFormBackground(this);
    resize(900, 620);

    ComboBoxUtilisateur = NamedDropDownList(this, QStringLiteral("ComboBoxUtilisateur"));
    ComboBoxDomaine = NamedDropDownList(this, QStringLiteral("ComboBoxDomaine"));
    ComboBoxOperation = NamedDropDownList(this, QStringLiteral("ComboBoxOperation"));

    auto* dates = new QGroupBox(QStringLiteral("Date"), this);
    DateTimePickerDateDebut = datePicker(dates, QStringLiteral("DateTimePickerDateDebut"));
    DateTimePicker2 = datePicker(dates, QStringLiteral("DateTimePicker2"));
    auto* datesLayout = new QHBoxLayout(dates);
    datesLayout->addWidget(new QLabel(QStringLiteral("Du :"), dates));
    datesLayout->addWidget(DateTimePickerDateDebut);
    datesLayout->addWidget(new QLabel(QStringLiteral("Au :"), dates));
    datesLayout->addWidget(DateTimePicker2);

    auto* times = new QGroupBox(QStringLiteral("Heure"), this);
    CheckBox5 = new QCheckBox(times);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    DateTimePicker3 = timePicker(times, QStringLiteral("DateTimePicker3"));
    DateTimePicker4 = timePicker(times, QStringLiteral("DateTimePicker4"));
    auto* timesLayout = new QHBoxLayout(times);
    timesLayout->addWidget(CheckBox5);
    timesLayout->addWidget(new QLabel(QStringLiteral("Entre :"), times));
    timesLayout->addWidget(DateTimePicker3);
    timesLayout->addWidget(new QLabel(QStringLiteral("Et :"), times));
    timesLayout->addWidget(DateTimePicker4);

    EditContenant = NamedEdit(this, QStringLiteral("EditContenant"));
    // Upper-casing the search text still finds lower-case labels, because the query also compares
    // the lowered label with the lowered text.
    UnsavedWorkGuard::NotWork(EditContenant);  // a search: no work to keep
    EditContenant->setValidator(new UpperCaseValidator(EditContenant));

    m_model = new ResultTableModel(gridColumns, this);
    // The grid's cells go through displayed for date, time and login formatting.
    m_model->setDisplay(displayed);
    DBGrid1 = NewRecordGrid(this, QStringLiteral("DBGrid1"), m_model, gridColumns);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(70);

    BitBtnImprimer = NamedButton(this, QStringLiteral("BitBtnImprimer"), QStringLiteral("&Imprimer"));
    BitBtn4 = NamedButton(this, QStringLiteral("BitBtn4"), QStringLiteral("&Fermer"));

    auto* filters = new QGridLayout;
    filters->addWidget(box(this, QStringLiteral("Utilisateur"), ComboBoxUtilisateur), 0, 0);
    filters->addWidget(box(this, QStringLiteral("Domaine"), ComboBoxDomaine), 0, 1);
    filters->addWidget(box(this, QStringLiteral("Type d'opération"), ComboBoxOperation), 0, 2);
    filters->addWidget(dates, 1, 0);
    filters->addWidget(times, 1, 1);
    auto* content = new QHBoxLayout;
    content->addWidget(new QLabel(QStringLiteral("Contenant"), this));
    content->addWidget(EditContenant, 1);
    filters->addLayout(content, 1, 2);
    // The three filter columns share the width equally.
    for (int column = 0; column < 3; ++column)
        filters->setColumnStretch(column, 1);


    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Memo1);
    layout->addLayout(RightButtonRow({BitBtnImprimer, BitBtn4}));
}

void TJournal::connectFilters()
{
    // One refresh lambda serves every filter widget.
    const auto refresh = [this] { filtersChanged(); };
    for (QComboBox* combo : {ComboBoxUtilisateur, ComboBoxOperation, ComboBoxDomaine})
        connect(combo, &QComboBox::currentIndexChanged, this, refresh);
    for (QDateEdit* picker : {DateTimePickerDateDebut, DateTimePicker2})
        connect(picker, &QDateEdit::dateChanged, this, refresh);
    for (QTimeEdit* picker : {DateTimePicker3, DateTimePicker4})
        connect(picker, &QTimeEdit::timeChanged, this, refresh);
    connect(CheckBox5, &QCheckBox::toggled, this, refresh);
    connect(EditContenant, &QLineEdit::textChanged, this, refresh);
    // The section index is checked against gridColumns before it is used to look up a field.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < int(std::size(gridColumns)))
            DBGrid1TitleClick(QString::fromLatin1(gridColumns[section].field));
    });
    // A change of the current row updates the memo with that row's label.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ClientDataSet1AfterScroll(); });
    connect(BitBtnImprimer, &QPushButton::clicked, this, [this] { BitBtnImprimerClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

void TJournal::filtersChanged()
{
    // The opener sets every filter before it loads the list once.
    if (!m_resetting)
        RafraichirTab();
}

void TJournal::ResetForYear(const QString& anneeScolaire)
{
    // Set first, so the combo, text, check box and picker changes below do not each run a query.
    // It is cleared just before the single load at the end.
    m_resetting = true;
    // "numero" is not one of OrderBy's columns, so the first list comes newest first. Because
    // Trisens starts as DESC, the first title click sorts ascending.
    Trich = QStringLiteral("numero");
    Trisens = QStringLiteral("DESC");
    AnneeScolaire = anneeScolaire;
    // If loading the users fails, the error is shown and the reset continues with whatever the
    // combo then holds.
    try {
        FreeComboBoxObjects(ComboBoxUtilisateur);
        TCUtilisateur::LoadCombobox(ComboBoxUtilisateur, AnneeScolaire, true, true);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    // Selects the first entry, which Filter ignores because it only reads indexes above 0. An
    // empty combo gets -1.
    ComboBoxUtilisateur->setCurrentIndex(ComboBoxUtilisateur->count() > 0 ? 0 : -1);
    EditContenant->clear();
    CheckBox5->setChecked(false);
    const QDate today = QDate::currentDate();
    // The default period runs from 1 January of the current year to today.
    DateTimePickerDateDebut->setDate(QDate(today.year(), 1, 1));
    DateTimePicker2->setDate(today);
    DateTimePicker3->setTime(QTime(0, 0));
    // The query rounds this end time to 23:59, so the last minute of the day is still included.
    DateTimePicker4->setTime(QTime(23, 59, 59, 999));
    LoadDomaineAndOperation();
    m_resetting = false;
    RafraichirTab();
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - Journal des opérations sur la base de données."));
}

void TJournal::LoadDomaineAndOperation()
{
    // Signals are blocked while the combos are refilled, so clearing and adding items never
    // triggers a refresh, whether or not a reset is under way.
    const QSignalBlocker operations(ComboBoxOperation);
    const QSignalBlocker domaines(ComboBoxDomaine);
    ComboBoxOperation->clear();
    ComboBoxOperation->addItem(QStringLiteral("(Toutes les opérations)"));
    ComboBoxOperation->addItems(JournalConstants::Operations());
    ComboBoxOperation->setCurrentIndex(0);
    ComboBoxDomaine->clear();
    ComboBoxDomaine->addItem(QStringLiteral("(Tous les domaines)"));
    ComboBoxDomaine->addItems(JournalConstants::Domaines());
    ComboBoxDomaine->setCurrentIndex(0);
}

JournalQuery::Filter TJournal::Filter() const
{
    JournalQuery::Filter filter;
    // For every combo, index 0 means no filter, and only a later entry narrows the list.
    if (ComboBoxUtilisateur->currentIndex() > 0) {
        // With no object behind the current entry, the user filter stays empty and every user is
        // listed.
        if (const auto user = Entity::CurrentObject<TCUtilisateur>(ComboBoxUtilisateur))
            filter.utilisateur = user->GetLogin();
    }
    if (ComboBoxOperation->currentIndex() > 0)
        filter.operation = ComboBoxOperation->currentText();
    if (ComboBoxDomaine->currentIndex() > 0)
        filter.domaine = ComboBoxDomaine->currentText();
    filter.debut = DateTimePickerDateDebut->date();
    filter.fin = DateTimePicker2->date();
    filter.filtreHeure = CheckBox5->isChecked();
    filter.hdebut = DateTimePicker3->time();
    filter.hfin = DateTimePicker4->time();
    // The text is passed as typed; Build trims it.
    filter.contenant = EditContenant->text();
    filter.trich = Trich;
    filter.trisens = Trisens;
    return filter;
}

void TJournal::RafraichirTab()
{
    // A period that is no period lists nothing: the list stays as it was.
    if (!PeriodHeld(DateTimePickerDateDebut, DateTimePicker2, this))
        return;
    // If the query fails, the grid is emptied before the error is shown, so it never keeps rows
    // from an earlier filter.
    try {
        fillGrid(JournalQuery::List(Filter()));
    } catch (const AppError& error) {
        fillGrid(SqlResult());
        MessageDialogs::Error(error.message(), this);
    }
}

void TJournal::fillGrid(SqlResult rows)
{
    {
        // Blocking selection signals keeps the model reset and the first selection from each
        // updating the memo. ClientDataSet1AfterScroll runs once after the block ends.
        const QSignalBlocker blocker(DBGrid1->selectionModel());
        m_model->setResult(std::move(rows));
        // The first row is selected, or none when there are no rows.
        SelectRow(m_model->isEmpty() ? -1 : 0);
    }
    ClientDataSet1AfterScroll();
}

int TJournal::CurrentRow() const
{
    return CurrentRecordRow(DBGrid1);
}

void TJournal::SelectRow(int row)
{
    SelectRecordRow(DBGrid1, row);
}

void TJournal::DBGrid1TitleClick(const QString& field)
{
    Trich = field;
    // Every click flips the direction, even on a new column. Sorting date ascending, then clicking
    // heure, sorts heure descending.
    Trisens = Trisens == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    RafraichirTab();
}

void TJournal::ClientDataSet1AfterScroll()
{
    const int row = CurrentRow();
    // With no current row the memo is cleared.
    if (row < 0)
        Memo1->clear();
    else
        Memo1->setPlainText(m_model->text(row, QStringLiteral("libelle")));
}

void TJournal::BitBtnImprimerClick()
{
    // The same period check as the list, so nothing is printed for a period the list would refuse.
    if (!PeriodHeld(DateTimePickerDateDebut, DateTimePicker2, this))
        return;
    try {
        // The filter is read once and serves both the query and the period printed in the header.
        const JournalQuery::Filter filter = Filter();
        TImprimeJournal report(ReportDataSource::FromResult(JournalQuery::List(filter)));
        // The title names a user only when the combo is past index 0 and holds an object.
        // Otherwise the general title set by the constructor stays.
        const auto user = ComboBoxUtilisateur->currentIndex() > 0
                              ? Entity::CurrentObject<TCUtilisateur>(ComboBoxUtilisateur)
                              : nullptr;
        if (user)
            report.SetTitre(user->GetNom(), user->GetLogin());
        report.SetPeriode(filter.debut, filter.fin);
        // Database errors from the header are AppErrors, so the catch below shows them and no
        // preview opens.
        report.InitHeader(AnneeScolaire);
        // The preview is modal, and the report lives until it closes.
        PreviewModal(report.QuickRep1, this);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

#include "moc_JournalU.cpp"
