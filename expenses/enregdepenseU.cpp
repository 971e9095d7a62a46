/*
 * Enters one expense: a number, a date and several lines, each a charge with an amount. The left
 * grid lists the charges of the chosen category; Ajouter copies the selected charge into sg1,
 * whose last row is always an empty row that LineCount leaves out. Amounts are reformatted as they
 * are typed and parsed again by lines() on save. BitBtn1Click checks the date and amounts, saves
 * through EnregistrementDepense::Enregistrer inside SaveFromForm, then proposes a new number and
 * empties the lines. m_unsaved watches the lines, the number and the date.
 */
#include "expenses/enregdepenseU.h"
#include "forms/ColumnLimits.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/ui/EntityCombos.h"
#include "expenses/AmountCellDelegate.h"
#include "expenses/ExpenseRights.h"
#include "expenses/ExpenseWidgets.h"
#include "expenses/NumeroDepense.h"
#include "expenses/UniteCCategorieCharge.h"
#include "forms/FeeSetupGrid.h"
#include "forms/FeeSetupTexts.h"
#include "forms/FeeSetupWidgets.h"
#include "forms/FormWidgets.h"
#include "forms/MarkedSaveTold.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/TypedDateEdit.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shown when CentsFromText cannot read a typed amount.
const QString notANumber = QStringLiteral("Erreur: Vous devez entrer un réel \r\nLe séparateur décimal est: ,");

} // namespace

Tenregdepense::Tenregdepense(const UserSession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    buildWidgets();
    // Created after buildWidgets, since the widgets it watches must already exist.
    m_unsaved = new UnsavedWorkGuard(this, UnsavedWorkGuard::OfWidgets({sg1, EditNumeroDepense, DateTimePicker1}));
}

void Tenregdepense::buildWidgets()
{
    setObjectName(QStringLiteral("enregdepense"));
    resize(880, 520);

    ComboBoxCategories = NewFeeComboBox(this, QStringLiteral("ComboBoxCategories"));
    ChargeReguliereCheckBox = NewFeeCheckBox(this, QStringLiteral("ChargeReguliereCheckBox"),
                                             QStringLiteral("Afficher les Charges Regulières Uniquement"));
    DBGrid1 = new TFeeSetupGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->SetColumns({{QStringLiteral("lib"), QStringLiteral("Charge"), 220}});
    BitBtn3 = NamedButton(this, QStringLiteral("BitBtn3"), QStringLiteral("Ajouter >>"));
    BitBtn4 = NamedButton(this, QStringLiteral("BitBtn4"), QStringLiteral("<< Retirer"));

    sg1 = new QTableWidget(this);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setColumnCount(4);
    sg1->setHorizontalHeaderLabels({QString(), QStringLiteral("Charge"), QStringLiteral("Description"),
                                    QStringLiteral("Montant")});
    sg1->verticalHeader()->setVisible(false);
    sg1->verticalHeader()->setDefaultSectionSize(26);
    // The amount column takes what the others leave, so that it is never
    // pushed out of sight behind a scroll bar.
    const int widths[] = {24, 160, 160, 90};
    for (int column = 0; column < 4; ++column)
        sg1->setColumnWidth(column, widths[column]);
    sg1->horizontalHeader()->setStretchLastSection(true);
    // Amounts are typed through the delegate; amountEdited then reformats the committed text.
    sg1->setItemDelegateForColumn(ColonneMontant, new AmountCellDelegate(sg1));
    // Any key starts editing a cell, so an amount can be typed straight away.
    sg1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed);

    DateTimePicker1 = NewFeeDatePicker(this, QStringLiteral("DateTimePicker1"));
    EditNumeroDepense = NamedEdit(this, QStringLiteral("EditNumeroDepense"), 20);
    LimitToColumn(EditNumeroDepense, QStringLiteral("depense.numero_depense"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Fermer"));

    auto* chargesColumn = new QVBoxLayout;
    chargesColumn->addWidget(new QLabel(QStringLiteral("Catégorie :"), this));
    chargesColumn->addWidget(ComboBoxCategories);
    chargesColumn->addWidget(ChargeReguliereCheckBox);
    chargesColumn->addWidget(DBGrid1, 1);
    auto* moveColumn = new QVBoxLayout;
    moveColumn->addStretch();
    moveColumn->addWidget(BitBtn3);
    moveColumn->addWidget(BitBtn4);
    moveColumn->addStretch();
    auto* expense = new QFormLayout;
    expense->addRow(QStringLiteral("Numéro :"), EditNumeroDepense);
    expense->addRow(QStringLiteral("Date :"), DateTimePicker1);
    auto* linesColumn = new QVBoxLayout;
    linesColumn->addLayout(expense);
    linesColumn->addWidget(sg1, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(chargesColumn, 2);
    body->addLayout(moveColumn);
    body->addLayout(linesColumn, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(RightButtonRow({BitBtn1, BitBtn2}));

    ConnectGuarded(ComboBoxCategories, &QComboBox::currentIndexChanged, this, [this] { refreshListCharge(); });
    ConnectGuarded(ChargeReguliereCheckBox, &QCheckBox::toggled, this, [this] { refreshListCharge(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (m_unsaved->UserAgreesToClose())
            close();
    });
    // itemChanged also fires for cells the code sets, which is why filling is done with signals
    // blocked or under m_formatting.
    connect(sg1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { amountEdited(item); });
    connect(sg1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { cellSelected(row, column); });
}

bool Tenregdepense::Prepare(int appel)
{
    // Resets the line selection to the first line, amount-side column, before the grid is emptied.
    call = appel;
    ncol = 1;
    nlig = 0;
    clearGrid();
    sg1->setRangeSelected(myRect, true);
    {
        // Blocked so that loading doesn't reload the charges once per index change;
        // refreshListCharge runs once below.
        QSignalBlocker blocker(ComboBoxCategories);
        TCCategorieCharge::LoadComboBox(ComboBoxCategories, m_session.Annee, false);
    }
    // No expense can be entered before its categories exist: the user learns
    // where they are made, before the form.
    if (ComboBoxCategories->count() == 0) {
        // Shown on the parent, since this dialog is never shown when Prepare fails.
        MessageDialogs::Warning(AucuneCategorie, parentWidget());
        return false;
    }
    {
        // Set without its signal; the charge list is loaded once, just after.
        QSignalBlocker blocker(ChargeReguliereCheckBox);
        ChargeReguliereCheckBox->setChecked(true);
    }
    refreshListCharge();
    DateTimePicker1->setDate(QDate::currentDate());
    proposeNumber();
    const bool mayWrite = MayWriteExpenses(m_session);
    BitBtn1->setEnabled(mayWrite);
    setWindowTitle(ExpenseCaption(QStringLiteral(" -- Enregistrement des Dépenses")));
    return true;
}

void Tenregdepense::refreshListCharge()
{
    // Without a category the user is told and the charge grid is left as it was.
    const auto category = Entity::CurrentObject<TCCategorieCharge>(ComboBoxCategories);
    if (!category) {
        MessageDialogs::Plain(QStringLiteral("Aucune catégorie sélectionnée"), this);
        return;
    }
    // The category id is passed as a bound parameter; the regular-only filter adds a condition,
    // and the order by label is appended last.
    QString sql = QStringLiteral("SELECT id, lib FROM charge C WHERE id_categorie = ?");
    if (ChargeReguliereCheckBox->isChecked())
        sql += QStringLiteral(" AND C.reguliere = 'O'");
    DBGrid1->Load(KVDataModule->Year().run(sql + QStringLiteral(" ORDER BY lib ASC"), {category->GetId()}));
}

int Tenregdepense::LineCount() const
{
    // The rows minus the trailing empty row: with 3 rows there are 2 lines; clearGrid keeps at
    // least that one row.
    return sg1->rowCount() - 1;
}

void Tenregdepense::setCell(int row, int column, const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    // Only the amount cells of lines are left editable.
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    if (column == ColonneMontant)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sg1->setItem(row, column, item);
}

void Tenregdepense::clearGrid()
{
    // Blocked so itemChanged doesn't reach amountEdited while the grid is emptied down to its
    // single empty row.
    QSignalBlocker blocker(sg1);
    sg1->clearContents();
    sg1->setRowCount(1);
    for (int column = 0; column < 4; ++column)
        setCell(0, column, QString(), false);
}

void Tenregdepense::BitBtn3Click()
{
    if (DBGrid1->IsEmpty()) {
        MessageDialogs::Plain(QStringLiteral("Aucune charge sélectionnée"), this);
        return;
    }
    // Compares with the charge id of each line, leaving the empty row out, so a charge appears
    // once per expense.
    const QString id = DBGrid1->Text(QStringLiteral("id"));
    for (int row = 0; row < LineCount(); ++row) {
        if (sg1->item(row, ColonneId)->text() == id) {
            MessageDialogs::Plain(QStringLiteral("Charge déjà présente dans la liste"), this);
            return;
        }
    }
    // Blocked so the zero amount written below is not taken for a typed one.
    QSignalBlocker blocker(sg1);
    // The new line fills the empty row and a fresh empty row is inserted after it: with 2 lines,
    // row 2 is filled and row 3 added.
    const int row = LineCount();
    const QString lib = DBGrid1->Text(QStringLiteral("lib"));
    setCell(row, ColonneId, id, false);
    setCell(row, ColonneCharge, lib, false);
    // The description is not stored: it shows the charge's label and is not
    // editable, so that nothing typed there is silently lost.
    setCell(row, ColonneDescription, lib, false);
    setCell(row, ColonneMontant, FeeAmountText(0), true);
    sg1->insertRow(row + 1);
    for (int column = 0; column < 4; ++column)
        setCell(row + 1, column, QString(), false);
}

void Tenregdepense::BitBtn4Click()
{
    // nlig changes only when a description or amount cell is selected, so without a selection the
    // first line is removed; the range check keeps the empty row.
    if (LineCount() < 1 || nlig < 0 || nlig >= LineCount())
        return;
    // The later lines move up; the empty row stays last.
    sg1->removeRow(nlig);
}

void Tenregdepense::cellSelected(int row, int column)
{
    // Selecting the empty row, or no row, keeps the previous line.
    if (row < 0 || row >= LineCount())
        return;
    if (column == ColonneDescription || column == ColonneMontant) {
        ncol = column;
        nlig = row;
    }
}

void Tenregdepense::amountEdited(QTableWidgetItem* item)
{
    // m_formatting stops the setText below from coming back here; the empty row is ignored.
    if (m_formatting || item->column() != ColonneMontant || item->row() >= LineCount())
        return;
    const QString typed = item->text().trimmed();
    // An empty amount counts as 0; an unreadable one is left as typed and stopped again by lines()
    // on save.
    const std::optional<Cents> cents = typed.isEmpty() ? std::optional<Cents>(0) : CentsFromText(typed);
    if (!cents) {
        MessageDialogs::Plain(notANumber, this);
        return;
    }
    m_formatting = true;
    item->setText(FeeAmountText(*cents));
    m_formatting = false;
}

std::optional<QList<LigneSaisie>> Tenregdepense::lines()
{
    QList<LigneSaisie> typed;
    for (int row = 0; row < LineCount(); ++row) {
        // Each line's amount is parsed again, since an invalid one may still be in its cell.
        const QString text = sg1->item(row, ColonneMontant)->text().trimmed();
        const std::optional<Cents> cents = text.isEmpty() ? std::optional<Cents>(0) : CentsFromText(text);
        if (!cents) {
            // The first unreadable amount is selected so the user sees which line to correct.
            sg1->setCurrentCell(row, ColonneMontant);
            MessageDialogs::Plain(notANumber, this);
            return std::nullopt;
        }
        // Each line keeps its charge id and its amount in cents.
        typed.append({sg1->item(row, ColonneId)->text().toInt(), *cents});
    }
    return typed;
}

void Tenregdepense::BitBtn1Click()
{
    // Without lines, saving does nothing.
    if (LineCount() < 1)
        return;
    const QString date = TypedDateEdit::Refusal(DateTimePicker1, QStringLiteral("Date"));
    if (!date.isEmpty()) {
        RefuseExpenseInput(date, this);
        return;
    }
    const std::optional<QList<LigneSaisie>> typed = lines();
    if (!typed)
        return;
    EnregistrementDepense::Resultat resultat;
    // The number the form proposed is drawn again when another workstation
    // took it meanwhile; one the user typed himself stays his.
    std::function<QString()> drawAnother;
    // Only the untouched proposed number may be replaced; trimming makes surrounding spaces count
    // as untouched.
    if (EditNumeroDepense->text().trimmed() == m_numeroPropose)
        drawAnother = [] {
            QString numero;
            GenerateNumeroDepense(numero);
            return numero;
        };
    // A failure keeps the typed lines and the number, so that the user can try again.
    const auto save = [&] {
        resultat = EnregistrementDepense::Enregistrer(m_session, EditNumeroDepense->text(), DateTimePicker1->date(),
                                                     *typed, drawAnother, m_mark.For());
    };
    // A failure has been told by the handler; the lines, number and date stay for another try.
    if (!SaveFromForm(save, ExpenseSaveFailure(this)))
        return;
    // A refusal from Enregistrer is shown and nothing else changes.
    if (!resultat.refus.isEmpty()) {
        RefuseExpenseInput(resultat.refus, this);
        return;
    }
    PlaySuccessSound();
    m_mark.Saved();
    // The user is told the number was taken only when this call returns false and the stored
    // number differs from the one in the edit.
    if (!TellStoredDespiteLostReply({resultat.how, resultat.numero},
                                    EnregistrementDepense::Enregistree(resultat.numero), this)
        && resultat.numero != EditNumeroDepense->text().trimmed())
        tellNumberTaken(resultat.numero);
    // After a successful save, a new number is proposed, the lines emptied, the selection reset
    // and the charges reloaded.
    RunGuarded(this, [this] {
        proposeNumber();
        clearGrid();
        nlig = 0;
        refreshListCharge();
    });
    // Marked last, so the close guard no longer asks about work that was stored.
    m_unsaved->MarkSaved();
}

void Tenregdepense::proposeNumber()
{
    // Kept in m_numeroPropose so BitBtn1Click can tell the proposal from a number the user typed.
    GenerateNumeroDepense(m_numeroPropose);
    EditNumeroDepense->setText(m_numeroPropose);
}

void Tenregdepense::tellNumberTaken(const QString& saved)
{
    // The edit still holds the number tried, since this runs before proposeNumber replaces it.
    MessageDialogs::Information(QStringLiteral("Le numéro ") + EditNumeroDepense->text().trimmed()
                                    + QStringLiteral(" a été attribué entre-temps depuis un autre poste.\r\n"
                                                     "La dépense a été enregistrée sous le numéro ")
                                    + saved + QLatin1Char('.'),
                                this);
}

void Tenregdepense::done(int result)
{
    // Runs on every way of closing the dialog, before the base class ends it.
    KVDataModule->CloseAllDataSet();
    QDialog::done(result);
}

#include "moc_enregdepenseU.cpp"
