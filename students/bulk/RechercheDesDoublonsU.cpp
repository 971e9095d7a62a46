/*
 * Shows the groups of namesakes found by DoublonsEleves, filtered by the search box, and lets the
 * user edit, delete or print them. ReloadGroups reads the groups from the database and RefreshGrid
 * filters them into m_lignes without reading again. The grid gets its cells lazily through
 * fillRowsInView, with m_lignesAffichees counting the lines already filled. LigneSelectionnee
 * (1-based) and the grid's selection choose which students the menu commands act on, and each
 * command ends with a reload.
 */
#include "students/bulk/RechercheDesDoublonsU.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "data/writes/DeleteStudents.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "forms/MarkedSaveTold.h"
#include "data/KVDataModuleU.h"
#include "platform/report/ReportHooks.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "students/bulk/ImprimeListeDoublonsU.h"
#include "students/record/StudentEditCommands.h"
#include "students/record/StudentFormParts.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Set by the constructor; the QPointer becomes null once the form is destroyed.
QPointer<TRechercheDesDoublons> RechercheDesDoublons;

namespace {

// The grid's lines are given their cells as they come into view, this many
// ahead of the last one shown: where most students of a large year have a
// namesake, the search lists thousands of lines, and making the cells of all
// of them at each key was most of what the grid cost.
constexpr int rowsFilledAhead = 200;

// One width per grid column, in the same order as the eight titles below.
const int columnWidths[DoublonsEleves::Colonnes] = {100, 250, 100, 120, 40, 60, 80, 150};
const QStringList columnTitles = {QStringLiteral("Matricule"), QStringLiteral("Noms et prénoms"),
                                  QStringLiteral("Né le"),     QStringLiteral("A"),
                                  QStringLiteral("Sexe"),      QStringLiteral("Classe"),
                                  QStringLiteral("En règle"),  QStringLiteral("Montant versé")};

} // namespace

TRechercheDesDoublons::TRechercheDesDoublons(const StudentSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("RechercheDesDoublons"));
    setWindowTitle(QStringLiteral("Recherche des doublons"));
    RechercheDesDoublons = this;
    buildForm();
    buildMenu();
}

void TRechercheDesDoublons::buildForm()
{
    ComboBoxRecherche = new QComboBox(this);
    ComboBoxRecherche->setObjectName(QStringLiteral("ComboBoxRecherche"));
    ComboBoxRecherche->addItems({QStringLiteral("Matricule"), QStringLiteral("Noms et prénoms")});
    // The search opens on names and first names.
    ComboBoxRecherche->setCurrentIndex(DoublonsEleves::ParNomPrenom);
    EditRecherche = NewLineEdit(this, "EditRecherche");
    UnsavedWorkGuard::NotWork(EditRecherche);  // a search: no work to keep
    SetUpperCaseSearch(EditRecherche);
    StringGridDoublons = new QTableWidget(0, DoublonsEleves::Colonnes, this);
    StringGridDoublons->setObjectName(QStringLiteral("StringGridDoublons"));
    StringGridDoublons->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Contiguous row selection lets a delete take a run of adjacent students; selectedStudents
    // reads those rows back.
    StringGridDoublons->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGridDoublons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridDoublons->verticalHeader()->hide();
    StringGridDoublons->setMinimumSize(920, 380);
    ButtonImprimer = NewButton(this, "ButtonImprimer", QStringLiteral("Imprimer"));
    BoutonFermer = NewButton(this, "BoutonFermer", QStringLiteral("Fermer"));

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Rechercher par"), this));
    search->addWidget(ComboBoxRecherche);
    search->addWidget(EditRecherche, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonImprimer);
    buttons->addWidget(BoutonFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(StringGridDoublons, 1);
    layout->addLayout(buttons);

    // Changing the criterion or any key refilters m_groupes as they were last read, without a
    // database read.
    connect(ComboBoxRecherche, &QComboBox::currentIndexChanged, this, &TRechercheDesDoublons::RefreshGrid);
    connect(EditRecherche, &QLineEdit::textChanged, this, &TRechercheDesDoublons::RefreshGrid);
    // Scrolling gives cells to the lines that come into view.
    connect(StringGridDoublons->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TRechercheDesDoublons::fillRowsInView);
    // Only the row argument is used, turned into a 1-based line. The filler row shown when nobody
    // is listed, or any row past m_lignes, gives 0.
    connect(StringGridDoublons, &QTableWidget::currentCellChanged, this,
            [this](int row) { LigneSelectionnee = row >= 0 && row < m_lignes.size() ? row + 1 : 0; });
    connect(ButtonImprimer, &QPushButton::clicked, this, &TRechercheDesDoublons::ButtonImprimerClick);
    connect(BoutonFermer, &QPushButton::clicked, this, &TRechercheDesDoublons::BoutonFermerClick);
}

void TRechercheDesDoublons::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ModifierMenuItem = PopupMenu1->addAction(QStringLiteral("&Modifier"));
    ModifierMenuItem->setObjectName(QStringLiteral("ModifierMenuItem"));
    SupprimerMenuItem = PopupMenu1->addAction(QStringLiteral("&Supprimer"));
    SupprimerMenuItem->setObjectName(QStringLiteral("SupprimerMenuItem"));
    connect(ModifierMenuItem, &QAction::triggered, this, &TRechercheDesDoublons::ModifierMenuItemClick);
    connect(SupprimerMenuItem, &QAction::triggered, this, &TRechercheDesDoublons::SupprimerMenuItemClick);
    StringGridDoublons->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position is given in viewport coordinates, so it is mapped from the viewport and
    // the menu opens under the pointer.
    connect(StringGridDoublons, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGridDoublons->viewport()->mapToGlobal(at)); });
}

// The click handlers check these enabled states again, so calling a command while it is disabled
// does nothing.
std::unique_ptr<TRechercheDesDoublons> TRechercheDesDoublons::Create(QWidget* owner, const StudentSession& session)
{
    auto form = std::make_unique<TRechercheDesDoublons>(session, owner);
    form->StringGridDoublons->setHorizontalHeaderLabels(columnTitles);
    for (int column = 0; column < DoublonsEleves::Colonnes; ++column)
        form->StringGridDoublons->setColumnWidth(column, columnWidths[column]);
    form->ReloadGroups();
    form->ModifierMenuItem->setEnabled(MayModifyStudent(session));
    form->SupprimerMenuItem->setEnabled(MayDeleteStudent(session));
    form->resize(980, 560);
    CenterForm(form.get());
    return form;
}

void TRechercheDesDoublons::ReloadGroups()
{
    // When reading fails, the groups are emptied and the grid is still refreshed, so it shows
    // nobody rather than the lines of an earlier read.
    try {
        m_groupes = DoublonsEleves::Lire();
    } catch (const AppError& error) {
        m_groupes.clear();
        MessageDialogs::Error(error.message(), this);
    }
    RefreshGrid();
}

void TRechercheDesDoublons::RefreshGrid()
{
    try {
        m_lignes = DoublonsEleves::Rechercher(m_groupes, DoublonsEleves::Critere(ComboBoxRecherche->currentIndex()),
                                              EditRecherche->text());
    } catch (const AppError& error) {
        m_lignes.clear();
        MessageDialogs::Error(error.message(), this);
    }
    // The blocker keeps currentCellChanged from firing while the grid is reset; LigneSelectionnee
    // is cleared by hand further down.
    const QSignalBlocker quiet(StringGridDoublons);
    StringGridDoublons->clearSelection();
    StringGridDoublons->setCurrentCell(-1, -1);
    // With nobody listed the grid keeps one empty line under its header.
    StringGridDoublons->setRowCount(std::max<int>(1, m_lignes.size()));
    StringGridDoublons->clearContents();
    m_lignesAffichees = 0;
    fillRowsInView();
    LigneSelectionnee = 0;
    KVDataModule->CloseAllDataSet();
}

void TRechercheDesDoublons::fillRowsInView()
{
    // rowAt returns −1 for a point below the last row. Taking the larger value with the top row
    // then keeps wanted from falling below what is shown.
    const int lastInView = StringGridDoublons->rowAt(StringGridDoublons->viewport()->height());
    const int wanted = std::min<int>(m_lignes.size(),
                                     std::max(lastInView, StringGridDoublons->rowAt(0)) + 1 + rowsFilledAhead);
    // For example, with rows 0 to 15 visible and 1000 lines, wanted = min(1000, 15 + 1 + 200) =
    // 216. The counter only grows: scrolling back up fills nothing, and a jump to the end fills
    // every line in between.
    for (; m_lignesAffichees < wanted; ++m_lignesAffichees)
        for (int column = 0; column < DoublonsEleves::Colonnes; ++column)
            StringGridDoublons->setItem(m_lignesAffichees, column,
                                        new QTableWidgetItem(m_lignes[m_lignesAffichees].value(column)));
}

QString TRechercheDesDoublons::matriculeAt(int ligne) const
{
    // The line is 1-based; 0 or a line past the list gives an empty matricule, which the commands
    // treat as no student.
    return ligne >= 1 && ligne <= m_lignes.size() ? m_lignes[ligne - 1].value(0).trimmed() : QString();
}

QList<StudentAsListed> TRechercheDesDoublons::selectedStudents() const
{
    QList<int> rows;
    for (const QModelIndex& index : StringGridDoublons->selectionModel()->selectedRows())
        rows.append(index.row());
    // With nothing selected, the highlighted line is used; when that is 0, row −1 yields no
    // student.
    if (rows.isEmpty())
        rows.append(LigneSelectionnee - 1);
    // Sorting puts the students in grid order, whatever order the selection model returns them in.
    std::sort(rows.begin(), rows.end());
    QList<StudentAsListed> students;
    for (int row : rows)
        if (const QString mat = matriculeAt(row + 1); !mat.isEmpty())
            students.append({mat, m_lignes[row].value(1), m_lignes[row].value(5)});
    return students;
}

void TRechercheDesDoublons::ModifierMenuItemClick()
{
    if (!ModifierMenuItem->isEnabled())
        return;
    // Only the highlighted line is checked here. A delete then takes every selected row that has a
    // matricule.
    if (matriculeAt(LigneSelectionnee).isEmpty()) {
        PlayFailureSound();
        MessageDialogs::Warning(
            QStringLiteral("Impossible d'effectuer cette opération : \r\nsur un ensemble de données vide."), this);
        return;
    }
    EditStudentModally(this, m_session, matriculeAt(LigneSelectionnee), QStringLiteral(" -  Recherche des doublons."));
    // Edited names can join or leave a group, so the groups are read again.
    ReloadGroups();
}

void TRechercheDesDoublons::SupprimerMenuItemClick()
{
    if (!SupprimerMenuItem->isEnabled())
        return;
    if (matriculeAt(LigneSelectionnee).isEmpty()) {
        MessageDialogs::Warning(QStringLiteral("Veuillez selectionner une ligne non vide"), this);
        EditRecherche->setFocus();
        return;
    }
    const QList<StudentAsListed> students = selectedStudents();
    // When DeletionRefusedBeforeAsking refuses, the confirmation is never shown; any answer other
    // than Yes also stops the delete.
    if (DeletionRefusedBeforeAsking(StudentAsListed::Matricules(students), this)
        || MessageDialogs::Show(MessageKind::Confirmation,
                                QStringLiteral("Cette opération supprimera les données de manière irréversible,\r\n"
                                               "Voulez-vous continuer?"),
                                MessageButtons::YesNo, this)
               != MessageAnswer::Yes) {
        EditRecherche->setFocus();
        return;
    }
    MarkedSaveOutcome outcome;
    // The mark is asked for the matricules joined with commas (two students give "X,Y"). Saved
    // releases it only once SaveFromForm reports that the delete went through.
    const auto supprimer = [&] {
        outcome = DeleteStudents(m_session.Login, students,
                                 m_mark.For(StudentAsListed::Matricules(students).join(',')));
    };
    if (SaveFromForm(supprimer, {.errorPrefix = QString(), .parent = this})) {
        m_mark.Saved();
        PlaySuccessSound();
        TellStoredDespiteLostReply(outcome, StudentsDeleted(int(students.size())), this);
    }
    // The groups are read again whether the delete succeeded or failed.
    ReloadGroups();
}

void TRechercheDesDoublons::ButtonImprimerClick()
{
    // The report takes all of m_lignes as currently filtered, including lines whose cells have not
    // yet been filled.
    TFormImprimeListeDoublons report(m_lignes, m_session.Annee);
    try {
        PreviewModal(report.QuickRep1, this);
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

void TRechercheDesDoublons::BoutonFermerClick()
{
    reject();
}

// Every way of closing passes through done: Fermer, Escape and accept alike.
void TRechercheDesDoublons::done(int result)
{
    KVDataModule->CloseAllDataSet();
    QDialog::done(result);
}

#include "moc_RechercheDesDoublonsU.cpp"
