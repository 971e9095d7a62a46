/*
 * A list of charges with a search line and sortable columns, over an entry panel that opens for a
 * new charge or to modify the selected one. acte picks the panel's mode (0 new, 1 modification);
 * when modifying, m_lue holds the charge as read, which Charges::Modifier compares with, and
 * m_fields remembers the values shown from it. Prepare loads the categories, the list and the
 * rights before the form is used. Enregistrer runs save() through m_save, which on success calls
 * showSaved() and refreshes the list; Supprimer deletes from the listed row; "...." opens a dialog
 * to add a category.
 */
#include "expenses/ChargeU.h"
#include "forms/ColumnLimits.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/ui/EntityCombos.h"
#include "expenses/Charges.h"
#include "expenses/ExpenseRights.h"
#include "expenses/ExpenseWidgets.h"
#include "forms/ListDeletion.h"
#include "expenses/UniteCCategorieCharge.h"
#include "expenses/enregcatU.h"
#include "forms/FeeSetupGrid.h"
#include "forms/FormWidgets.h"
#include "data/ListOrder.h"
#include "platform/ui/ModalForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Trich "C.lib" sorts by charge label: Charges::Liste sorts by category only when the field is
// "nom_categorie". m_fields is built after buildWidgets because it needs the three fields.
TCharge::TCharge(const UserSession& session, QWidget* parent)
    : TListEditForm(parent), m_session(session), m_save(this)
{
    Trich = QStringLiteral("C.lib");
    Trisens = QStringLiteral("asc");
    buildWidgets();
    m_fields = EditedFields({ChargeEdit, CategorieComboBox, ReguliereCheckBox});
    LeaveEditMode(ListHeight);
}

void TCharge::buildWidgets()
{
    setObjectName(QStringLiteral("Charge"));
    resize(600, ListHeight);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    RechercheEdit = NamedEdit(Panel1, QStringLiteral("RechercheEdit"));
    UnsavedWorkGuard::NotWork(RechercheEdit);  // a search: no work to keep
    auto* searchRow = new QHBoxLayout(Panel1);
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(new QLabel(QStringLiteral("Rechercher :"), Panel1));
    searchRow->addWidget(RechercheEdit, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    DBGrid1 = new TFeeSetupGrid(Panel2, QStringLiteral("DBGrid1"));
    // These field names are the aliases Charges::Liste gives its columns.
    DBGrid1->SetColumns({{QStringLiteral("nom_charge"), QStringLiteral("Charge"), 280},
                         {QStringLiteral("nom_categorie"), QStringLiteral("Catégorie"), 240}});
    BitBtn1 = NamedButton(Panel2, QStringLiteral("BitBtn1"), QStringLiteral("&Nouvelle"));
    BitBtn2 = NamedButton(Panel2, QStringLiteral("BitBtn2"), QStringLiteral("&Modifier"));
    BitBtn3 = NamedButton(Panel2, QStringLiteral("BitBtn3"), QStringLiteral("&Supprimer"));
    BitBtn4 = NamedButton(Panel2, QStringLiteral("BitBtn4"), QStringLiteral("&Fermer"));
    auto* listLayout = new QVBoxLayout(Panel2);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(DBGrid1, 1);
    listLayout->addLayout(ButtonRow({BitBtn1, BitBtn2, BitBtn3, BitBtn4}));

    Panel3 = NewEditPanel(QStringLiteral("Panel3"));
    ChargeEdit = NamedEdit(Panel3, QStringLiteral("ChargeEdit"), 100);
    LimitToColumn(ChargeEdit, QStringLiteral("charge.lib"));
    CategorieComboBox = NamedDropDownList(Panel3, QStringLiteral("CategorieComboBox"));
    BitBtn8 = NamedButton(Panel3, QStringLiteral("BitBtn8"), QStringLiteral("...."));
    ReguliereCheckBox = new QCheckBox(QStringLiteral("Régulière"), Panel3);
    ReguliereCheckBox->setObjectName(QStringLiteral("ReguliereCheckBox"));
    BitBtn5 = NamedButton(Panel3, QStringLiteral("BitBtn5"), QStringLiteral("&Enregistrer"));
    BitBtn6 = NamedButton(Panel3, QStringLiteral("BitBtn6"), QStringLiteral("&Annuler"));
    BitBtn7 = NamedButton(Panel3, QStringLiteral("BitBtn7"), QStringLiteral("&Fermer"));
    auto* categoryRow = new QHBoxLayout;
    categoryRow->addWidget(CategorieComboBox, 1);
    categoryRow->addWidget(BitBtn8);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Charge :"), ChargeEdit);
    fields->addRow(QStringLiteral("Catégorie :"), categoryRow);
    fields->addRow(QString(), ReguliereCheckBox);
    LayOutEditPanel(fields, {BitBtn5, BitBtn6, BitBtn7});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2, 1);
    layout->addWidget(Panel3);
    SetListControls({Panel1, Panel2});

    // Each change to the search text reruns the query with the current sort.
    ConnectGuarded(RechercheEdit, &QLineEdit::textChanged, this, [this] { Rafraichirtab(); });
    // A click on either column title passes that field to DBGrid1TitleClick.
    OnTitleClick(DBGrid1, this, {QStringLiteral("nom_charge"), QStringLiteral("nom_categorie")},
                 [this](const QString& field) { DBGrid1TitleClick(field); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    // Closing the panel first asks whether edits in it may be left; Fermer under the list calls
    // close() directly.
    connect(BitBtn7, &QPushButton::clicked, this, [this] {
        if (UserAgreesToLeavePanel())
            BitBtn7Click();
    });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
}

void TCharge::Prepare()
{
    Trich = QStringLiteral("C.lib");
    Trisens = QStringLiteral("asc");
    // Reloaded on each Prepare, so a category added since the form was last opened is offered.
    TCCategorieCharge::LoadComboBox(CategorieComboBox, m_session.Annee, false);
    SetClientHeight(ListHeight);
    Rafraichirtab();
    const bool mayWrite = MayWriteExpenses(m_session);
    // Only Nouvelle, Modifier, Supprimer and Enregistrer follow the right to write expenses; the
    // other buttons stay as they are.
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3, BitBtn5})
        button->setEnabled(mayWrite);
    setWindowTitle(ExpenseCaption(QStringLiteral(" -- Gestion des charges")));
}

void TCharge::Rafraichirtab()
{
    DBGrid1->Load(Charges::Liste(RechercheEdit->text(), Trich, Trisens));
}

int TCharge::selectedCategoryId() const
{
    // 0 when no category is selected, which Charges::Verifier refuses with its own message.
    const auto category = Entity::CurrentObject<TCCategorieCharge>(CategorieComboBox);
    return category ? category->GetId() : 0;
}

void TCharge::resetEntry()
{
    ChargeEdit->clear();
    Entity::SelectFirstItem(CategorieComboBox);
    // A new charge starts out as regular.
    ReguliereCheckBox->setChecked(true);
}

void TCharge::BitBtn1Click()
{
    // m_lue is cleared so save() passes idExclu 0 and the save compares with no earlier read.
    acte = 0;
    m_lue.reset();
    resetEntry();
    BitBtn5->setText(QStringLiteral("&Enregistrer"));
    EnterEditMode(EditHeight);
    ChargeEdit->setFocus();
}

void TCharge::BitBtn2Click()
{
    if (DBGrid1->IsEmpty()) {
        RefuseExpenseInput(QStringLiteral("Aucune charge sélectionnée."), this);
        return;
    }
    // acte is set before the read; if the read fails the list is refreshed and the panel stays
    // closed.
    acte = 1;
    // The panel shows the charge as stored now, which its save compares with.
    if (!OpenRecordOrTell([this] { showStored(DBGrid1->Value(QStringLiteral("id_charge")).toInt()); },
                          [this] { Rafraichirtab(); }, this))
        return;
    BitBtn5->setText(QStringLiteral("&Valider"));
    EnterEditMode(EditHeight);
}

void TCharge::BitBtn7Click()
{
    LeaveEditMode(ListHeight);
}

void TCharge::BitBtn6Click()
{
    // For a new charge only the label and category are emptied, the Régulière box keeps its state;
    // for a modification the fields go back to m_lue, not to a fresh read.
    if (acte == 0) {
        ChargeEdit->clear();
        Entity::SelectFirstItem(CategorieComboBox);
        return;
    }
    if (m_lue)
        showRead(); // back to the charge as read, which the save still compares with
}

void TCharge::showRead()
{
    ChargeEdit->setText(m_lue->text(QStringLiteral("lib")));
    const int idCategorie = m_lue->value(QStringLiteral("id_categorie")).toInt();
    Entity::SelectObject<TCCategorieCharge>(CategorieComboBox, [&](const TCCategorieCharge& category) {
        return category.GetId() == idCategorie;
    });
    // Stored 'O' means regular, the value Charges writes for a regular charge.
    ReguliereCheckBox->setChecked(m_lue->text(QStringLiteral("reguliere")) == QStringLiteral("O"));
    // The values just shown become the unchanged state of the fields.
    m_fields.Remember();
}

void TCharge::showStored(int id)
{
    // m_lue is replaced by this fresh read, so a later save compares with the charge as stored
    // now.
    m_lue = Charges::Lire(id);
    showRead();
}

void TCharge::BitBtn5Click()
{
    // The label is read here only for the success message; save() reads the field again when it
    // runs.
    const QString lib = ChargeEdit->text().trimmed();
    m_save.Run(TypedWorkSave::Work::Of([this] { return save(); }, [this] { showSaved(); },
                                       QStringLiteral("la charge « %1 » est enregistrée.").arg(lib),
                                       [this] { Rafraichirtab(); }));
}

bool TCharge::save()
{
    const QString lib = ChargeEdit->text().trimmed();
    const int idCategorie = selectedCategoryId();
    // Its own id when modifying, so the charge may keep its label; 0 for a new charge.
    const int idExclu = acte == 1 && m_lue ? m_lue->key().toInt() : 0;
    const bool reguliere = ReguliereCheckBox->isChecked();
    QString refusal;
    // Verifier runs inside the work SaveFromForm guards; a refusal is kept in refusal rather than
    // raised, so SaveFromForm reports success and the refusal is shown after it.
    const auto save = [&] {
        refusal = Charges::Verifier(lib, idCategorie, idExclu);
        if (!refusal.isEmpty())
            return;
        if (acte == 0)
            Charges::Ajouter(m_session, lib, idCategorie, reguliere);
        else
            Charges::Modifier(m_session, *m_lue, lib, idCategorie, reguliere);
    };
    // When the charge turns out to be gone, ShowListWhenGone gets m_lue and the list height.
    FormSaveFailure told = ExpenseSaveFailure(this, [this] { ShowListWhenGone(m_lue, ListHeight); });
    // Gives the failure handling Verifier's wording to show for a duplicate label.
    told.duplicateRefusal = {[&] { return Charges::Verifier(lib, idCategorie, idExclu); }, MessageKind::Plain};
    if (acte == 1) {
        told.fields = &m_fields;
        // For a modification the failure handling gets the fields and a refill that rereads the
        // charge with showStored.
        told.refill = [&] { showStored(idExclu); };
    }
    if (!SaveFromForm(save, told))
        return false;
    // Stored only when no refusal came back; otherwise the refusal is shown and false keeps the
    // panel as typed.
    if (refusal.isEmpty())
        return true;
    RefuseExpenseInput(refusal, this);
    return false;
}

void TCharge::showSaved()
{
    // The refresh runs under RunGuarded after the charge is already stored.
    RunGuarded(this, [this] { Rafraichirtab(); });
    resetEntry();
    ChargeEdit->setFocus();
    // A new charge leaves the panel open for the next one.
    if (acte == 1)
        LeaveEditMode(ListHeight);
}

void TCharge::BitBtn3Click()
{
    if (DBGrid1->IsEmpty()) {
        RefuseExpenseInput(QStringLiteral("Aucune charge à supprimer."), this);
        return;
    }
    // The id is taken from the selected row before the deletion's callbacks run.
    const int id = DBGrid1->Value(QStringLiteral("id_charge")).toInt();
    // Said before asking to confirm, and again when an expense was written
    // on it from another workstation meanwhile.
    const auto refuseUsed = [this] {
        RefuseExpenseInput(QStringLiteral("Impossible d'éffectuer cette opération. Veuillez annuler toutes les "
                                          "dépenses concernant cette charge."),
                           this);
    };
    const ListDeletion deletion{
        .inUse = [&] { return Charges::EstUtilisee(id); },
        .question = QStringLiteral("Voulez-vous vraiment supprimer cette charge?"),
        .remove = [&] { return Charges::Supprimer(m_session, Charges::CommeListe(DBGrid1->ShownRow())); },
        .refuseInUse = refuseUsed};
    // Anything but Deleted leaves the list and message alone; the failure handling refreshes the
    // list.
    if (DeleteFromList(deletion, ExpenseSaveFailure(this, [this] { Rafraichirtab(); }))
        != ListDeletionOutcome::Deleted)
        return;
    RunGuarded(this, [this] { Rafraichirtab(); });
    MessageDialogs::Plain(QStringLiteral("Suppression réalisée avec succès."), this);
}

void TCharge::BitBtn8Click()
{
    Tenregcat dialog(m_session, CategorieComboBox, this);
    dialog.setWindowTitle(
        ExpenseCaption(QStringLiteral(" -- Enregistrerment d'une nouvelle catégorie de charge.")));
    // Modal: the form waits until the dialog is closed.
    ShowModal(dialog);
}

#include "moc_ChargeU.cpp"
