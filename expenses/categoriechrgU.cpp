/*
 * Runs the expense-category form: a search box and a sortable grid of categories with their
 * ceiling and total spent, above an entry panel that creates or modifies one category.
 * Rafraichirtab reloads the grid from CategoriesCharge::Liste with the search text and Trisens,
 * and every search keystroke, title click and successful write calls it. Modify reads the stored
 * category into m_lue, which the save, Cancel and the failure handling all reuse, while m_modify
 * tells save() whether to add or modify. Saving goes through m_save, which runs save() and, when
 * it returns true, showSaved().
 */
#include "expenses/categoriechrgU.h"
#include "forms/ColumnLimits.h"
#include "data/text/NameRules.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/ui/DataSetExport.h"
#include "expenses/CategoriesCharge.h"
#include "expenses/ExpenseRights.h"
#include "expenses/ExpenseWidgets.h"
#include "forms/ListDeletion.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FeeSetupGrid.h"
#include "forms/FormWidgets.h"
#include "data/ListOrder.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tcategoriechrg::Tcategoriechrg(const UserSession& session, QWidget* parent)
    : TListEditForm(parent), m_session(session), m_save(this)
{
    // Ascending is set before buildWidgets wires the title click that flips it.
    Trisens = QStringLiteral("asc");
    buildWidgets();
    // Built after buildWidgets because the two edits it watches exist only then; showRead's
    // Remember records their values as read.
    m_fields = EditedFields({CategorieChargeEdit, JvValidateEditPlafondDepense});
    // The form opens on the list alone, at ListHeight, with the entry panel out of the way.
    LeaveEditMode(ListHeight);
}

void Tcategoriechrg::buildWidgets()
{
    setObjectName(QStringLiteral("categoriechrg"));
    resize(620, ListHeight);

    GroupBox1 = new QGroupBox(QStringLiteral("Rechercher"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    RechercheEdit = NamedEdit(GroupBox1, QStringLiteral("RechercheEdit"));
    UnsavedWorkGuard::NotWork(RechercheEdit);  // a search: no work to keep
    auto* searchRow = new QHBoxLayout(GroupBox1);
    searchRow->addWidget(RechercheEdit);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    DBGrid1 = new TFeeSetupGrid(Panel2, QStringLiteral("DBGrid1"));
    // The grid shows lib, plafond_depense and total_depense, the last two formatted as amounts;
    // the id that selectedId reads is loaded but not shown as a column.
    DBGrid1->SetColumns({{QStringLiteral("lib"), QStringLiteral("Catégorie"), 240},
                         {QStringLiteral("plafond_depense"), QStringLiteral("Plafond des dépenses"), 150,
                          TFeeSetupGrid::Format::Amount},
                         {QStringLiteral("total_depense"), QStringLiteral("Total des dépenses"), 150,
                          TFeeSetupGrid::Format::Amount}});
    BitBtn1 = NamedButton(Panel2, QStringLiteral("BitBtn1"), QStringLiteral("&Nouvelle"));
    BitBtn2 = NamedButton(Panel2, QStringLiteral("BitBtn2"), QStringLiteral("&Modifier"));
    BitBtn3 = NamedButton(Panel2, QStringLiteral("BitBtn3"), QStringLiteral("&Supprimer"));
    BitBtn8 = NamedButton(Panel2, QStringLiteral("BitBtn8"), QStringLiteral("&Exporter"));
    BitBtn4 = NamedButton(Panel2, QStringLiteral("BitBtn4"), QStringLiteral("&Fermer"));
    auto* listLayout = new QVBoxLayout(Panel2);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(DBGrid1, 1);
    listLayout->addLayout(ButtonRow({BitBtn1, BitBtn2, BitBtn3, BitBtn8, BitBtn4}));

    Panel3 = NewEditPanel(QStringLiteral("Panel3"));
    CategorieChargeEdit = NamedEdit(Panel3, QStringLiteral("CategorieChargeEdit"), 100);
    LimitToColumn(CategorieChargeEdit, QStringLiteral("catcharge.lib"));
    JvValidateEditPlafondDepense = new TFeeNumberEdit(Panel3, QStringLiteral("JvValidateEditPlafondDepense"), 2, true);
    LimitToColumn(JvValidateEditPlafondDepense, QStringLiteral("catcharge.plafond_depense"));
    BitBtn5 = NamedButton(Panel3, QStringLiteral("BitBtn5"), QStringLiteral("&Enregistrer"));
    BitBtn6 = NamedButton(Panel3, QStringLiteral("BitBtn6"), QStringLiteral("&Annuler"));
    BitBtn7 = NamedButton(Panel3, QStringLiteral("BitBtn7"), QStringLiteral("&Fermer"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Catégorie :"), CategorieChargeEdit);
    fields->addRow(QStringLiteral("Plafond des dépenses :"), JvValidateEditPlafondDepense);
    LayOutEditPanel(fields, {BitBtn5, BitBtn6, BitBtn7});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(Panel2, 1);
    layout->addWidget(Panel3);
    SetListControls({Panel2, GroupBox1});

    // Each keystroke in the search box reloads the grid with the new text.
    ConnectGuarded(RechercheEdit, &QLineEdit::textChanged, this, [this] { Rafraichirtab(); });
    // No field list is given and the clicked field is ignored, so any title only flips the
    // direction; the ordered column is whatever CategoriesCharge::Liste uses.
    OnTitleClick(DBGrid1, this, {}, [this](const QString&) {
        Trisens = NextSortDirection(Trisens);
        Rafraichirtab();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Only Modify is wrapped in RunGuarded, since it reads the database before opening the panel.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { BitBtn2Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { close(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    // Closing the panel first asks UserAgreesToLeavePanel, so typed values are not dropped without
    // the user agreeing.
    connect(BitBtn7, &QPushButton::clicked, this, [this] {
        if (UserAgreesToLeavePanel())
            BitBtn7Click();
    });
}

void Tcategoriechrg::Prepare()
{
    SetClientHeight(ListHeight);
    Trisens = QStringLiteral("asc");
    Rafraichirtab();
    // Only New, Modify, Delete and Save follow the write right; Export and both Close buttons are
    // left as they are.
    const bool mayWrite = MayWriteExpenses(m_session);
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3, BitBtn5})
        button->setEnabled(mayWrite);
    setWindowTitle(ExpenseCaption(QStringLiteral(" -- Gestion des catégories de charges")));
}

void Tcategoriechrg::Rafraichirtab()
{
    // Uses the current search text and direction, so a reload after a write keeps the user's
    // filter and order.
    DBGrid1->Load(CategoriesCharge::Liste(RechercheEdit->text(), Trisens));
}

int Tcategoriechrg::selectedId() const
{
    // Reads the id of the grid's current row; callers check IsEmpty first so an empty grid never
    // yields a bogus id.
    return DBGrid1->Value(QStringLiteral("id")).toInt();
}

void Tcategoriechrg::BitBtn1Click()
{
    // With m_modify false and m_lue empty, save() adds and Cancel clears instead of restoring a
    // read category.
    m_modify = false;
    m_lue.reset();
    CategorieChargeEdit->clear();
    // A ceiling of 0, which the category type treats as no ceiling.
    JvValidateEditPlafondDepense->SetScaled(0);
    // Save is labelled Enregistrer for a new category and Valider when modifying.
    BitBtn5->setText(QStringLiteral("&Enregistrer"));
    EnterEditMode(EditHeight);
}

void Tcategoriechrg::BitBtn2Click()
{
    // An empty grid has no current row to read, so the user is told instead.
    if (DBGrid1->IsEmpty()) {
        RefuseExpenseInput(QStringLiteral("Aucune catégorie de charge à modifier."), this);
        return;
    }
    // The panel shows the category as stored now, which its save compares with.
    if (!OpenRecordOrTell([this] { showStored(selectedId()); }, [this] { Rafraichirtab(); }, this))
        return;
    // Reached only when the record opened, so m_lue now holds the category as read.
    m_modify = true;
    BitBtn5->setText(QStringLiteral("&Valider"));
    EnterEditMode(EditHeight);
}

void Tcategoriechrg::showRead()
{
    // Fills the panel from m_lue; the ceiling is turned into cents by CentsOf before SetScaled.
    CategorieChargeEdit->setText(m_lue->text(QStringLiteral("lib")));
    JvValidateEditPlafondDepense->SetScaled(CentsOf(m_lue->value(QStringLiteral("plafond_depense"))));
    // Remembered after filling, so the remembered values are exactly the ones read.
    m_fields.Remember();
}

void Tcategoriechrg::showStored(int id)
{
    // Replaces m_lue with the stored row, so later saves compare with the newest read.
    m_lue = CategoriesCharge::Lire(id);
    showRead();
}

void Tcategoriechrg::BitBtn7Click()
{
    // Leaves the panel without saving; the list keeps its search and order.
    LeaveEditMode(ListHeight);
}

void Tcategoriechrg::BitBtn6Click()
{
    if (m_modify && m_lue)
        showRead(); // back to the category as read, which the save still compares with
    else
        CategorieChargeEdit->clear();
}

void Tcategoriechrg::BitBtn5Click()
{
    // Trimmed here as in save(), so the success message names the label as it is stored.
    const QString lib = CategorieChargeEdit->text().trimmed();
    // The work: save() stores, showSaved() follows success, the message names the label, and the
    // last callback reloads the list.
    m_save.Run(TypedWorkSave::Work::Of([this] { return save(); }, [this] { showSaved(); },
                                       QStringLiteral("la catégorie de charge « %1 » est enregistrée.").arg(lib),
                                       [this] { Rafraichirtab(); }));
}

bool Tcategoriechrg::save()
{
    const QString lib = CategorieChargeEdit->text().trimmed();
    // The id of the category being modified, excluded from the duplicate check; 0 when adding.
    const int idExclu = m_modify && m_lue ? m_lue->key().toInt() : 0;
    QString refusal;
    // The label is checked before the ceiling, so only the first local refusal is kept.
    if (NameMissing(lib))
        refusal = QStringLiteral("Veuillez saisir un libellé pour la catégorie de charge.");
    else if (!JvValidateEditPlafondDepense->IsValid())
        refusal = QStringLiteral("Le plafond des dépenses pour cette categorie de charge n'est pas valide.");
    // Read even when invalid; a non-empty refusal then stops the write, so the value is never
    // stored.
    const Cents plafond = JvValidateEditPlafondDepense->Scaled();
    // Runs inside SaveFromForm: Verifier is asked only when the local checks passed, and nothing
    // is written while any refusal stands.
    const auto save = [&] {
        if (refusal.isEmpty())
            refusal = CategoriesCharge::Verifier(lib, plafond, idExclu);
        if (!refusal.isEmpty())
            return;
        if (!m_modify)
            CategoriesCharge::Ajouter(m_session, lib, plafond);
        else
            CategoriesCharge::Modifier(m_session, *m_lue, lib, plafond);
    };
    // Failures are told through the expense handler, which is also given m_lue for when the
    // category is gone.
    FormSaveFailure told = ExpenseSaveFailure(this, [this] { ShowListWhenGone(m_lue, ListHeight); });
    // On a duplicate failure the handler asks Verifier again and shows its answer as a plain
    // message.
    told.duplicateRefusal = {[&] { return CategoriesCharge::Verifier(lib, plafond, idExclu); }, MessageKind::Plain};
    // When modifying, the handler also gets the edited fields and a refill that rereads the stored
    // category by idExclu.
    if (m_modify) {
        told.fields = &m_fields;
        told.refill = [&] { showStored(idExclu); };
    }
    // A failed save has already been told by the handler.
    if (!SaveFromForm(save, told))
        return false;
    // Committed with no refusal: the category is stored.
    if (refusal.isEmpty())
        return true;
    // A refusal, found before or inside the save, is shown once the save has run, and the category
    // counts as not stored.
    RefuseExpenseInput(refusal, this);
    return false;
}

void Tcategoriechrg::showSaved()
{
    // Only the label is emptied after saving; the ceiling keeps its value for the next entry.
    CategorieChargeEdit->clear();
    RunGuarded(this, [this] { Rafraichirtab(); });
    // After a change the panel closes; after an addition it stays open for the next category.
    if (m_modify)
        LeaveEditMode(ListHeight);
}

void Tcategoriechrg::BitBtn3Click()
{
    // With an empty grid there is nothing to delete.
    if (DBGrid1->IsEmpty()) {
        RefuseExpenseInput(QStringLiteral("Aucune catégorie de charge à supprimer."), this);
        return;
    }
    // Taken before the confirmation dialog, so the category checked and removed is the one
    // selected when Delete was clicked.
    const int id = selectedId();
    // Said before asking to confirm, and again when a charge was put in it
    // from another workstation meanwhile.
    const auto refuseUsed = [this] {
        RefuseExpenseInput(QStringLiteral("Impossible d'éffectuer cette opération. Des informations archivées "
                                          "concernent la catégorie de charge sélectionné."),
                           this);
    };
    // DeleteFromList is given the in-use check, the question, the removal and the refusal shown
    // when the category is in use.
    const ListDeletion deletion{
        .inUse = [&] { return CategoriesCharge::EstUtilisee(id); },
        .question = QStringLiteral("Voulez-vous vraiment supprimer cette catégorie de charge?"),
        .remove =
            [&] { return CategoriesCharge::Supprimer(m_session, CategoriesCharge::CommeListe(DBGrid1->ShownRow())); },
        .refuseInUse = refuseUsed};
    // Any outcome but Deleted ends here; failures were told through the handler, which reloads the
    // list.
    if (DeleteFromList(deletion, ExpenseSaveFailure(this, [this] { Rafraichirtab(); }))
        != ListDeletionOutcome::Deleted)
        return;
    // Told only once the deletion is committed.
    RunGuarded(this, [this] { Rafraichirtab(); });
    MessageDialogs::Plain(QStringLiteral("Suppression réalisée avec succès."), this);
}

void Tcategoriechrg::BitBtn8Click()
{
    // Reloads before exporting, so the file reflects the database now rather than the last load.
    RunGuarded(this, [this] {
        Rafraichirtab();
        // Exports the loaded rows by position 0 to 3 under four headings, the fourth being the
        // consumption rate, which the grid does not show.
        ExporterDataSetVersExcel(DBGrid1->Rows(), QStringLiteral("Categories_Charges"),
                                 QStringLiteral("Catégories de charges"), {0, 1, 2, 3},
                                 {QStringLiteral("Catégorie"), QStringLiteral("Plafond des dépense"),
                                  QStringLiteral("Total des dépenses"), QStringLiteral("Taux de consommation (%)")});
    });
}

#include "moc_categoriechrgU.cpp"
