/*
 * Dialog that exports students' backup lists. The user finds classes by code, label or level, may
 * select rows, sets an optional student filter, and ExportEleve writes one workbook per class into
 * a chosen folder. Changing the search text, the level or the criterion refills the class grid
 * through RefreshDBGrid. Export reads the rows through classesToExport, builds a Filtre from the
 * lower combos and runs ExportEleve::Exporter under a progress dialog. It then reports renamed
 * lists, a cancellation or an AppError.
 */
#include "students/bulk/ExportEleveU.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/WorkProgress.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "students/bulk/ExportEleve.h"
#include "students/record/StudentFormParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Wraps the widgets side by side in a titled box parented to parent; the layout belongs to the
// box.
QGroupBox* group(QWidget* parent, const QString& title, std::initializer_list<QWidget*> widgets)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(box);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return box;
}

// Follows the order in which the items are added to ComboBoxCritereDeRecherche: 0 is Code and 2 is
// Niveau. Any other index, 1 or -1 when nothing is current, gives Libelle.
ExportEleve::Critere critereOf(int index)
{
    switch (index) {
    case 0:
        return ExportEleve::Critere::Code;
    case 2:
        return ExportEleve::Critere::Niveau;
    default:
        return ExportEleve::Critere::Libelle;
    }
}

} // namespace

// Builds the widgets only; Create loads the level codes and sets the starting state.
TExportEleve::TExportEleve(const StudentSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ExportEleve"));
    buildForm();
}

void TExportEleve::buildForm()
{
    ComboBoxCritereDeRecherche = NamedDropDownList(this, QStringLiteral("ComboBoxCritereDeRecherche"));
    ComboBoxCritereDeRecherche->addItems({QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau")});
    Edit1 = NamedEdit(this, QStringLiteral("Edit1"));
    UnsavedWorkGuard::NotWork(Edit1);  // a search: no work to keep
    ComboBox1 = NamedDropDownList(this, QStringLiteral("ComboBox1"));
    DBGridgClasses = new QTableWidget(0, 2, this);
    DBGridgClasses->setObjectName(QStringLiteral("DBGridgClasses"));
    DBGridgClasses->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Libellé")});
    DBGridgClasses->horizontalHeader()->setStretchLastSection(true);
    DBGridgClasses->verticalHeader()->hide();
    DBGridgClasses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridgClasses->setSelectionBehavior(QAbstractItemView::SelectRows);
    // MultiSelection lets each click toggle a row without a modifier key, and the selected rows
    // are what classesToExport reads.
    DBGridgClasses->setSelectionMode(QAbstractItemView::MultiSelection);
    DBGridgClasses->setMinimumSize(420, 300);
    ComboBoxNomPrenom = NamedDropDownList(this, QStringLiteral("ComboBoxNomPrenom"));
    ComboBoxNomPrenom->addItems({QStringLiteral("Noms et Prénoms"), QStringLiteral("Matricule")});
    ComboBoxNomPrenom->setCurrentIndex(0);
    ComboBoxFiltre = NamedDropDownList(this, QStringLiteral("ComboBoxFiltre"));
    ComboBoxFiltre->addItems({QStringLiteral("Contient"), QStringLiteral("Commence par"), QStringLiteral("Se termine par")});
    ComboBoxFiltre->setCurrentIndex(0);
    EditFiltre = NamedEdit(this, QStringLiteral("EditFiltre"));
    UnsavedWorkGuard::NotWork(EditFiltre);  // a search: no work to keep
    ButtonExporter = NamedButton(this, QStringLiteral("ButtonExporter"), QStringLiteral("Exporter"));
    ButtonExporter->setDefault(true);
    Button2 = NamedButton(this, QStringLiteral("Button2"), QStringLiteral("Fermer"));

    auto* search = new QHBoxLayout;
    search->addWidget(group(this, QStringLiteral("Critère de recherche"), {ComboBoxCritereDeRecherche}));
    search->addWidget(group(this, QStringLiteral("Recherche"), {Edit1, ComboBox1}), 1);
    auto* filter = new QHBoxLayout;
    filter->addWidget(ComboBoxNomPrenom);
    filter->addWidget(ComboBoxFiltre);
    filter->addWidget(NamedLabel(this, QStringLiteral("LabelFiltre"), QStringLiteral("Filtre :")));
    filter->addWidget(EditFiltre, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGridgClasses, 1);
    layout->addLayout(filter);
    layout->addLayout(RightButtonRow({ButtonExporter, Button2}));

    ConnectGuarded(Edit1, &QLineEdit::textChanged, this, [this] { ComboBox1Change(); });
    ConnectGuarded(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    ConnectGuarded(ComboBoxCritereDeRecherche, &QComboBox::activated, this,
                   [this] { ComboBoxCritereDeRechercheChange(); });
    connect(ButtonExporter, &QPushButton::clicked, this, [this] { ButtonExporterClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// setCurrentIndex does not emit activated, so ComboBoxCritereDeRechercheChange does not run. The
// edit, its 40-character limit and the hidden level combo are therefore set here, and the grid
// stays empty until the user types or picks.
std::unique_ptr<TExportEleve> TExportEleve::Create(QWidget* owner, const StudentSession& session)
{
    auto form = std::make_unique<TExportEleve>(session, owner);
    form->ComboBox1->clear();
    form->ComboBox1->addItems(ExportEleve::CodesNiveau());
    // With no level codes nothing is current, and a level search then passes an empty text.
    form->ComboBox1->setCurrentIndex(form->ComboBox1->count() > 0 ? 0 : -1);
    form->ComboBoxCritereDeRecherche->setCurrentIndex(1);
    form->Edit1->show();
    form->ComboBox1->hide();
    form->Edit1->setMaxLength(40);
    form->Edit1->setFocus();
    form->setWindowTitle(StudentFormCaption(QStringLiteral(" - Sélectionner une classe")));
    form->adjustSize();
    CenterForm(form.get());
    return form;
}

// In level mode the filter is the current level code, otherwise the edit's text. The selection is
// cleared before the rows are replaced, so an earlier selection does not carry over to other
// classes at the same rows.
void TExportEleve::RefreshDBGrid()
{
    const ExportEleve::Critere critere = critereOf(ComboBoxCritereDeRecherche->currentIndex());
    const QString texte = critere == ExportEleve::Critere::Niveau ? ComboBox1->currentText() : Edit1->text();
    const QList<ExportEleve::Classe> classes = ExportEleve::Classes(critere, texte);
    DBGridgClasses->clearSelection();
    DBGridgClasses->setRowCount(int(classes.size()));
    for (int row = 0; row < classes.size(); ++row) {
        DBGridgClasses->setItem(row, 0, new QTableWidgetItem(classes[row].code));
        DBGridgClasses->setItem(row, 1, new QTableWidgetItem(classes[row].libelle));
    }
}

void TExportEleve::ComboBox1Change()
{
    RefreshDBGrid();
}

void TExportEleve::ComboBoxCritereDeRechercheChange()
{
    const ExportEleve::Critere critere = critereOf(ComboBoxCritereDeRecherche->currentIndex());
    const bool byLevel = critere == ExportEleve::Critere::Niveau;
    Edit1->setVisible(!byLevel);
    ComboBox1->setVisible(byLevel);
    if (!byLevel) {
        // The limits 15 and 40 match ExportEleve's code and label lengths, at which the text is
        // compared whole instead of as a prefix.
        Edit1->setMaxLength(critere == ExportEleve::Critere::Code ? 15 : 40);
        Edit1->setFocus();
    }
    RefreshDBGrid();
}

// Selected rows are sorted so the codes follow the grid's order: rows selected as 3 then 1 give
// [1, 3]. With no selection, row 0 is taken and classesChoisies is false, which makes EcrireClasse
// write birth dates as dates and the flags as stored. The caller makes sure the grid has a row
// first.
QStringList TExportEleve::classesToExport(bool& classesChoisies) const
{
    QList<int> rows;
    for (const QModelIndex& index : DBGridgClasses->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    classesChoisies = !rows.isEmpty();
    if (rows.isEmpty())
        rows.append(0);
    QStringList codes;
    for (int row : rows)
        codes.append(DBGridgClasses->item(row, 0)->text());
    return codes;
}

void TExportEleve::ButtonExporterClick()
{
    // Checked before the folder dialog, since classesToExport needs at least one row.
    if (DBGridgClasses->rowCount() == 0) {
        MessageDialogs::Warning(QStringLiteral("Vous devez selectionner au moins une classe."), this);
        return;
    }
    const QString dossier = WorkbookFolderDialog::Choose(QStringLiteral("Exporter vers le répertoire"), this);
    if (dossier.isEmpty()) {
        MessageDialogs::Error(QStringLiteral("Impossible d'ouvrir le repertoire"), this);
        return;
    }
    bool classesChoisies = false;
    const QStringList codes = classesToExport(classesChoisies);
    // Combo index 0 gives NomsEtPrenoms. The filter combo's items follow the enum's order
    // (Contient 0, CommencePar 1, SeTerminePar 2), so its index is cast directly, and qMax turns
    // -1 into Contient.
    const ExportEleve::Filtre filtre{
        ComboBoxNomPrenom->currentIndex() == 0 ? ExportEleve::Champ::NomsEtPrenoms : ExportEleve::Champ::Matricule,
        static_cast<ExportEleve::Comparaison>(qMax(0, ComboBoxFiltre->currentIndex())), EditFiltre->text()};
    try {
        // Created inside the try block so it is destroyed before any error message appears.
        WorkProgress progress(QStringLiteral("Exportation des listes de sauvegarde..."), int(codes.size()), this);
        const QStringList paths = ExportEleve::Exporter(dossier, codes, filtre, classesChoisies, progress.callback());
        const QString renamed = ExportEleve::ListesRenommees(codes, paths);
        // A cancelled export returns no paths, which also leaves renamed empty, so cancellation is
        // checked first.
        if (progress.cancelled())
            MessageDialogs::Information(QStringLiteral("Exportation annulée : aucune liste n'a été gardée."), this);
        else if (!renamed.isEmpty())
            MessageDialogs::Information(renamed, this);
    } catch (const AppError& error) {
        // Workbooks written before the failure are whole; the failing one is not saved.
        PlayFailureSound();
        MessageDialogs::Error(OperationCancelledText(error.message()), this);
    }
    // Runs after success, cancellation and failure alike.
    KVDataModule->CloseAllDataSet();
}

void TExportEleve::Button2Click()
{
    close();
}

#include "moc_ExportEleveU.cpp"
