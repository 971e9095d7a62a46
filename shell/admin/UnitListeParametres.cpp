/*
 * Lists the parameters read through ParameterList, filtered by the type chosen in the combo box,
 * the description typed in the line edit and the key prefix in prefix, and opens an editor for the
 * selected one. Every filter change and header click re-reads the list through rafraichgrid.
 * rafraichgrid builds m_rows and the grid rows in the same order, so a grid row index is an index
 * into m_rows. BitBtn1Click reads the chosen parameter again as stored, lets editorFor pick the
 * editor from its type code, shows it modally and then refreshes the list. The Modifier button is
 * enabled only when the session may change parameters.
 */
#include "shell/admin/UnitListeParametres.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "shell/admin/IdentityParameters.h"
#include "shell/admin/UnitModifValeurParametreBollean.h"
#include "shell/admin/UnitModifValeurParametreImage.h"
#include "shell/admin/UnitModifValeurParametreLOV.h"
#include "shell/admin/UnitModifValeurParametreTexte.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

TFormListeParametres::TFormListeParametres(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormListeParametres"));
    SetFormBackground(this);
    resize(908, 559);

    ComboBoxTypeParametre = new QComboBox(this);
    ComboBoxTypeParametre->setObjectName(QStringLiteral("ComboBoxTypeParametre"));
    // Each filter's caption is shown and its code is kept as item data, which rafraichgrid passes
    // to ParameterList::Read.
    for (const auto& [caption, code] : ParameterList::TypeFilters())
        ComboBoxTypeParametre->addItem(caption, code);
    ComboBoxTypeParametre->setCurrentIndex(0);
    Edit1 = new QLineEdit(this);
    UnsavedWorkGuard::NotWork(Edit1);  // a search: no work to keep
    Edit1->setObjectName(QStringLiteral("Edit1"));

    DBGrid1 = new QTableWidget(0, 2, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Valeur")});
    DBGrid1->setColumnWidth(0, 740);
    DBGrid1->setColumnWidth(1, 150);
    // The description takes what the value leaves, so no horizontal scrolling is needed.
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Values are never edited in the grid; changes go only through the editor forms opened by
    // BitBtn1Click.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();

    // Enter in the description filter only filters.
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Modifier"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));
    // Anyone may read the parameters; the editors save only under the rule.
    BitBtn1->setEnabled(ParameterEditorForm::MayChange(m_session));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Type du paramètre: "), this));
    filters->addWidget(ComboBoxTypeParametre);
    filters->addSpacing(20);
    filters->addWidget(new QLabel(QStringLiteral("Description :"), this));
    filters->addWidget(Edit1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(RightButtonRow({BitBtn1, BitBtn2}));

    connect(ComboBoxTypeParametre, &QComboBox::currentIndexChanged, this,
            &TFormListeParametres::ComboBoxTypeParametreChange);
    connect(Edit1, &QLineEdit::textChanged, this, &TFormListeParametres::Edit1Change);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFormListeParametres::DBGrid1TitleClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormListeParametres::BitBtn1Click);
    // Fermer rejects the dialog directly, with no check of its own.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Re-reads the rows for the current prefix, type filter and description text, then rebuilds the
// grid from them. On a read error the list is emptied and the error shown, so the grid never keeps
// rows that m_rows no longer holds.
void TFormListeParametres::rafraichgrid()
{
    try {
        m_rows = ParameterList::Read(prefix, ComboBoxTypeParametre->currentData().toString(),
                                     Edit1->text());
    } catch (const AppError& error) {
        m_rows.clear();
        MessageDialogs::Error(error.message(), this);
    }
    // Blocks the grid's signals while the rows are rebuilt, so the current-cell changes made in
    // between are not emitted.
    const QSignalBlocker blocker(DBGrid1);
    // Setting zero rows first drops every old item before the new count is set.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row) {
        DBGrid1->setItem(row, 0, new QTableWidgetItem(m_rows.at(row).description));
        auto* value = new QTableWidgetItem(m_rows.at(row).displayVal);
        value->setTextAlignment(Qt::AlignCenter);
        DBGrid1->setItem(row, 1, value);
    }
    // Selects the first row, or no cell when nothing was found; BitBtn1Click then sees row -1 and
    // warns.
    DBGrid1->setCurrentCell(m_rows.isEmpty() ? -1 : 0, 0);
}

// Builds the TParametre from the row, with the blob turned into an image, and chooses the editor
// from the type code. B gets the yes/no editor, the image type gets the picture editor, E, R and
// CH get the text editor, and LOV gets the list editor. Any other code, or a LOV parameter with no
// allowed values, shows a warning and returns null.
std::unique_ptr<ParameterEditorForm> TFormListeParametres::editorFor(const ParameterRow& row)
{
    const TParametre parametre(row.nom, row.valeurText, row.description, row.typeParam,
                               TParametre::ImageFromBlob(row.valeurBlob));
    const QString& type = row.typeParam;
    if (type == QLatin1String("B"))
        return std::make_unique<TFormModifValeurParametreBollean>(this, parametre, m_session);
    if (type == TParametre::TypeImage)
        return std::make_unique<TFormModifValeurParametreImage>(this, parametre, m_session);
    if (type == QLatin1String("E") || type == QLatin1String("R") || type == QLatin1String("CH"))
        return std::make_unique<TFormModifValeurParametreTexte>(this, parametre, m_session);
    if (type != QLatin1String("LOV")) {
        MessageDialogs::Warning(QStringLiteral("Paramètre de type inconnu"), this);
        return nullptr;
    }
    // The allowed values are read for this parameter's name and given to the editor after
    // construction, because its constructor does not take them.
    const QStringList values = ParameterList::AllowedValues(row.nom);
    if (values.isEmpty()) {
        MessageDialogs::Warning(
            QStringLiteral("Aucune valeur définie pour un paramètre de type : LISTE DE VALEURS"), this);
        return nullptr;
    }
    auto editor = std::make_unique<TFormModifValeurParametreLOV>(this, parametre, m_session);
    editor->SetAllowedValues(values);
    return editor;
}

void TFormListeParametres::BitBtn1Click()
{
    // The row is checked against m_rows, which is rebuilt together with the grid; row -1 means
    // nothing is selected.
    const int row = DBGrid1->currentRow();
    if (row < 0 || row >= m_rows.size()) {
        MessageDialogs::Warning(QStringLiteral("Aucun paramètre sélectionné"), this);
        return;
    }
    // The identity's copies change only with the row they repeat.
    if (IdentityParameters::Covers(m_rows.at(row).nom)) {
        MessageDialogs::Warning(IdentityParameters::EditedByTheIdentityForm, this);
        return;
    }
    std::unique_ptr<ParameterEditorForm> editor;
    try {
        // The editor shows the parameter as stored now, which its save compares with.
        const RecordAsRead lu = ParameterList::ReadOne(m_rows.at(row).nom);
        // The editor is built from the freshly read record, not from the grid row, so it shows any
        // change made since the list was read.
        editor = editorFor(ParameterList::RowOf(lu));
        if (editor)
            editor->Lu = lu;
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
        // After a failed read the list is refreshed and editor stays null, so no editor opens.
        rafraichgrid();
    }
    if (!editor)
        return;
    editor->setWindowTitle(ApplicationTitle()
                           + QStringLiteral(" -- Modification de la valeur d'un parametre"));
    ShowModal(*editor);
    // Refreshed after the editor closes, whether or not it saved, so the grid shows the stored
    // value.
    rafraichgrid();
}

void TFormListeParametres::ComboBoxTypeParametreChange()
{
    rafraichgrid();
}

void TFormListeParametres::Edit1Change()
{
    rafraichgrid();
}

// A header click does not sort; it only re-reads the list.
void TFormListeParametres::DBGrid1TitleClick()
{
    rafraichgrid();
}

#include "moc_UnitListeParametres.cpp"
