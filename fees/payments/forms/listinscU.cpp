/*
 * Lists the enrolled students through a PiecewiseGridModel that reads rows a piece at a time,
 * filtered by the search text, the chosen criterion, the class and the good-standing box, and
 * sorted by Trich and Trisens. An opener calls PrepareForCommand, which sets Appel and fills the
 * list. After that, a change of search text or class refreshes it, a title click changes the
 * order, and a double click or Enter runs the action Appel chose for the current row. Read
 * failures raised by a change are shown in a message and leave the list empty.
 */
#include "fees/payments/forms/listinscU.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "data/ui/EntityCombos.h"
#include "fees/payments/forms/ListInscActions.h"
#include "fees/payments/engine/StudentGroupEntry.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/PiecewiseGridModel.h"
#include "platform/ui/RecordGrid.h"
#include "students/record/StudentFormParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

// The QPointer becomes null once the dialog it names is destroyed; each constructor overwrites it,
// so it names the latest list built.
QPointer<TListInsc> ListInsc;

namespace {

// The order here is the grid's column order: DBGrid1TitleClick maps a header index to its field by
// position and sorts on that field.
const GridColumn gridColumns[] = {
    {"mat", "Matricule", 110},
    {"nom", "Nom(s)", 230},
    {"pnom", "Prénom(s)", 230},
    {"code_classe", "Classe", 90},
};

// Wraps one widget in a titled group box carrying the given object name.
QGroupBox* filterBox(QWidget* parent, const char* name, const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(content);
    return box;
}

} // namespace

// The global is set before buildForm, so it names the dialog from the start of its construction.
TListInsc::TListInsc(const StudentSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ListInsc"));
    ListInsc = this;
    buildForm();
}

TListInsc::~TListInsc() = default;

// The radio ids 0 and 1 are what RadioGroup1ItemIndex returns and what Rafraichirtab reads as name
// or matricule. The good-standing box stays hidden and disabled until PrepareForCommand asks for
// it. The event filter on the grid turns Enter into a double click.
void TListInsc::buildForm()
{
    RadioGroup1 = new QGroupBox(QStringLiteral("Critère de recherche"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1Items = new QButtonGroup(RadioGroup1);
    auto* criteria = new QHBoxLayout(RadioGroup1);
    const QString items[] = {QStringLiteral("Nom(s)"), QStringLiteral("Matricule")};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(items[i], RadioGroup1);
        RadioGroup1Items->addButton(button, i);
        criteria->addWidget(button);
    }
    // A checked first choice keeps checkedId from being -1 before any click.
    RadioGroup1Items->button(0)->setChecked(true);

    EditRecherche = NewFeeEdit(this, QStringLiteral("EditRecherche"), 40);
    UnsavedWorkGuard::NotWork(EditRecherche);  // a search: no work to keep
    SetUpperCaseSearch(EditRecherche);
    ComboBoxClasse = NewFeeComboBox(this, QStringLiteral("ComboBoxClasse"));
    ComboBoxClasse->setMinimumWidth(200);
    CheckBoxEleveEnRegle
        = NewFeeCheckBox(this, QStringLiteral("CheckBoxEleveEnRegle"), QStringLiteral("Uniquement les élèves en règle"));
    CheckBoxEleveEnRegle->setChecked(true);
    CheckBoxEleveEnRegle->setVisible(false);
    CheckBoxEleveEnRegle->setEnabled(false);

    m_model = new PiecewiseGridModel(gridColumns, this);
    connect(m_model, &PiecewiseGridModel::readFailed, this,
            [this](const QString& message) { MessageDialogs::Error(message, this); });
    DBGrid1 = NewRecordGrid(this, QStringLiteral("DBGrid1"), m_model, gridColumns);
    DBGrid1->setMinimumSize(700, 360);
    DBGrid1->installEventFilter(this);

    BitBtn4 = NewFeeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("&Fermer"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(RadioGroup1);
    filters->addWidget(filterBox(this, "GroupBoxRecherche", QStringLiteral("Recherche"), EditRecherche), 1);
    filters->addWidget(filterBox(this, "GroupBoxClasse", QStringLiteral("Classe"), ComboBoxClasse));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CheckBoxEleveEnRegle);
    bottom->addStretch();
    bottom->addWidget(BitBtn4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);

    // A criterion click only clears the search; the clearing emits textChanged, and that signal is
    // what refreshes the list.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(EditRecherche, &QLineEdit::textChanged, this, [this] { refreshFromChange(); });
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { refreshFromChange(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TListInsc::DBGrid1TitleClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

// The blocker keeps the fill and the selection from emitting currentIndexChanged, which would read
// the list before the opener has set Appel and the order.
void TListInsc::LoadClasses()
{
    const QSignalBlocker quiet(ComboBoxClasse);
    TCClasse::LoadComboboxClasse(ComboBoxClasse, m_session.Annee, QString(), true);
    ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
}

// Appel and the order are set before Rafraichirtab, which reads them into the criteria. Checking
// the first criterion programmatically emits no idClicked, and the search is cleared under a
// blocker, so the final Rafraichirtab is the only read here.
void TListInsc::PrepareForCommand(quint8 appel, const QString& trisens, bool enRegleBox)
{
    Appel = appel;
    Trisens = trisens;
    Trich = QStringLiteral("nom");
    if (enRegleBox) {
        CheckBoxEleveEnRegle->setVisible(true);
        CheckBoxEleveEnRegle->setEnabled(true);
    }
    LoadClasses();
    SetRadioGroup1ItemIndex(0);
    EditRecherche->setVisible(true);
    EditRecherche->setMaxLength(40);
    {
        const QSignalBlocker quiet(EditRecherche);
        EditRecherche->clear();
    }
    Rafraichirtab();
}

int TListInsc::RadioGroup1ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TListInsc::SetRadioGroup1ItemIndex(int index)
{
    if (QAbstractButton* button = RadioGroup1Items->button(index))
        button->setChecked(true);
}

// Class index 0 is the all-classes entry, so a class code is set only above it. AppError from the
// read reaches the caller. The first row is selected, or none when nothing was read.
void TListInsc::Rafraichirtab()
{
    ListeInscritsCriteres criteres;
    criteres.Recherche = EditRecherche->text();
    criteres.ParMatricule = RadioGroup1ItemIndex() == 1;
    if (ComboBoxClasse->currentIndex() > 0) {
        const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse);
        criteres.CodeClasse = classe ? classe->GetCode() : QString();
    }
    criteres.Appel = Appel;
    criteres.EnRegleSeulement = CheckBoxEleveEnRegle->isChecked();
    criteres.Trich = Trich;
    criteres.Trisens = Trisens;
    // The criteria are captured by value, so later pieces read while scrolling use the filters of
    // this call, even if the widgets have changed since.
    m_model->open([criteres](const SqlResult& read, int count) { return ListeInscrits::Suite(criteres, read, count); },
                  FirstPieceRows);
    SelectRow(m_model->rows().isEmpty() ? -1 : 0);
}

// A list that cannot be read is told and left empty, rather than let the
// failure escape the event loop.
void TListInsc::refreshFromChange()
{
    try {
        Rafraichirtab();
    } catch (const AppError& error) {
        m_model->setRows(SqlResult());
        MessageDialogs::Error(error.message(), this);
    }
}

void TListInsc::RadioGroup1Click()
{
    // An empty search box lists every student already; clearing it again changes nothing.
    if (EditRecherche->text().isEmpty())
        return;
    EditRecherche->clear();
}

// An index outside the columns is ignored. The direction steps on from the current one whatever
// column is clicked, and the first piece is read again through refreshFromChange.
void TListInsc::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= int(std::size(gridColumns)))
        return;
    Trich = QString::fromLatin1(gridColumns[column].field);
    Trisens = ListeInscrits::SensSuivant(Trisens);
    refreshFromChange();
}

const SqlResult& TListInsc::Rows() const
{
    return m_model->rows();
}

// -1 when there is no valid current index or it lies past the rows read so far.
int TListInsc::CurrentRow() const
{
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() && current.row() < m_model->rows().size() ? current.row() : -1;
}

// An out-of-range row clears the current index instead of selecting.
void TListInsc::SelectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        DBGrid1->setCurrentIndex(QModelIndex());
        return;
    }
    DBGrid1->setCurrentIndex(m_model->index(row, 0));
    DBGrid1->selectRow(row);
}

// With no current row a warning is shown; an AppError from the action is shown instead of leaving
// the event loop.
void TListInsc::DBGrid1DblClick()
{
    const int row = CurrentRow();
    if (row < 0) {
        MessageDialogs::Warning(QStringLiteral("Aucun élève sélectionné"), this);
        return;
    }
    const EleveInscrit eleve = EleveInscrit::FromRow(m_model->rows(), row);
    try {
        runAction(eleve);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

// After a successful fees or payment action the list is read again, since Appel 4 lists only
// students who still owe. Any other Appel value does nothing.
void TListInsc::runAction(const EleveInscrit& eleve)
{
    switch (Appel) {
    case 1:
        if (ListInscActions::FraisDeLEleve(this, m_session, eleve))
            refreshFromChange();
        break;
    case 2:
        ListInscActions::CertificatDeScolarite(this, m_session, eleve);
        break;
    case 4:
        if (ListInscActions::Versement(this, m_session, eleve))
            refreshFromChange();
        break;
    case 5:
        ListInscActions::ReductionDeFrais(this, m_session, eleve);
        break;
    case 6:
        ListInscActions::ListeDesVersements(this, m_session, eleve);
        break;
    case 7:
        entrerDansLeGroupe(eleve);
        break;
    default:
        break;
    }
}

// The save throws when no group was given, and SaveFromForm reports it with the prefix and without
// the failure sound; the success sound plays only on a recorded save. The picker closes either
// way.
void TListInsc::entrerDansLeGroupe(const EleveInscrit& eleve)
{
    const auto save = [&] {
        if (!UnGroupeEleve)
            throw AppError(QStringLiteral("Aucun groupe d'élèves choisi."));
        AjouterEleveAuGroupe(m_session.Login, eleve, *UnGroupeEleve);
    };
    if (SaveFromForm(save, {.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"),
                            .parent = this,
                            .failureSound = false}))
        PlaySuccessSound();
    // The group form reads its members again once the picker is closed.
    close();
}

// Return or Enter on the grid acts as a double click and is consumed, so the dialog never receives
// that key.
bool TListInsc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DBGrid1DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_listinscU.cpp"
