/*
 * Manages the study levels through a searchable, sortable list above an edit panel that
 * TListEditForm shows and hides. Search typing and column clicks all go through Rafraichirtab,
 * which reloads with both filters and the sort kept in Trich and Trisens. Bouton tells the panel
 * whether it adds (0) or modifies (1). name and Code hold the row being modified, and ordreCourant
 * holds the rank the next added level takes in its section. Levels are ranked within a section, so
 * the panel shows the previous level, and deletion is refused for any level but the section's
 * highest.
 */
#include "shell/UnitManageNiveau.h"
#include "data/CVFonctions.h"
#include "data/EntitySupport.h"
#include "data/UniteCSection.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"
#include "shell/FormWidgets.h"
#include "shell/ListOrder.h"
#include "shell/ResultGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString failurePrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");

} // namespace

// The level manager is built from the user's login, while the section combo below is loaded for
// the year.
TFormManageNiveau::TFormManageNiveau(const StructureSession& session, QWidget* parent)
    : TListEditForm(parent), m_session(session), m_niveaux(session.login)
{
    buildWidgets();
    // buildWidgets must run first, because it registers the panel and list controls that
    // LeaveEditMode switches. The form then starts in list mode at ListHeight.
    LeaveEditMode(ListHeight);
    // The default sort is by nom in ascending order; a title click changes both.
    Trisens = QStringLiteral("ASC");
    Trich = QStringLiteral("nom");
    EditRechercheCode->setMaxLength(10);
    EditRechercheLibelle->setMaxLength(60);
    // Writing needs a modifiable year and the GESTION_NIVEAUX right together; searching and
    // sorting stay available either way.
    const bool mayChange = session.canEditArchive && session.hasRight(QStringLiteral("GESTION_NIVEAUX"));
    BitBtnNouveau->setEnabled(mayChange);
    BitBtnModifier->setEnabled(mayChange);
    BitBtnSupprimer->setEnabled(mayChange);
    TCSection::LoadCombobox(ComboBoxSection, session.annee, false);
    // Left with no choice, so chosenSectionId gives -1 until a section is picked. The index
    // changes caused here reach ComboBoxSectionChange, which ignores them because the form is not
    // in edit mode.
    ComboBoxSection->setCurrentIndex(-1);
    Rafraichirtab();
}

void TFormManageNiveau::buildWidgets()
{
    setObjectName(QStringLiteral("FormManageNiveau"));
    resize(520, ListHeight);

    auto* search = new QGroupBox(QStringLiteral("Recherche"), this);
    auto* searchRow = new QHBoxLayout(search);
    EditRechercheCode = NamedEdit(search, QStringLiteral("EditRechercheCode"));
    EditRechercheLibelle = NamedEdit(search, QStringLiteral("EditRechercheLibelle"));
    // Both search fields turn typed letters to upper case as the user types.
    SetUpperCaseTyping(EditRechercheCode);
    SetUpperCaseTyping(EditRechercheLibelle);
    searchRow->addWidget(new QLabel(QStringLiteral("Code"), search));
    searchRow->addWidget(EditRechercheCode);
    searchRow->addWidget(new QLabel(QStringLiteral("Libellé"), search));
    searchRow->addWidget(EditRechercheLibelle, 1);

    DBGrid1 = new TResultGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("code"), QStringLiteral("Code"), 120},
                         {QStringLiteral("nom"), QStringLiteral("Nom"), 300}});

    auto* buttons = new QHBoxLayout;
    BitBtnNouveau = NamedButton(this, QStringLiteral("BitBtnNouveau"), QStringLiteral("&Nouveau"));
    BitBtnModifier = NamedButton(this, QStringLiteral("BitBtnModifier"), QStringLiteral("&Modifier"));
    BitBtnSupprimer = NamedButton(this, QStringLiteral("BitBtnSupprimer"), QStringLiteral("&Supprimer"));
    BitBtnFermerHaut = NamedButton(this, QStringLiteral("BitBtnFermerHaut"), QStringLiteral("&Fermer"));
    for (QPushButton* button : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermerHaut})
        buttons->addWidget(button);

    PanelEdition = new QFrame(this);
    PanelEdition->setObjectName(QStringLiteral("PanelEdition"));
    PanelEdition->setFrameShape(QFrame::StyledPanel);
    auto* fields = new QFormLayout;
    EditCode = NamedEdit(PanelEdition, QStringLiteral("EditCode"), 10);
    EditNom = NamedEdit(PanelEdition, QStringLiteral("EditNom"), 40);
    ComboBoxSection = NamedDropDownList(PanelEdition, QStringLiteral("ComboBoxSection"));
    EditNiveauPrecedent = NamedEdit(PanelEdition, QStringLiteral("EditNiveauPrecedent"));
    // Never typed: LoadNiveauPrecedent fills it from the chosen section.
    EditNiveauPrecedent->setReadOnly(true);
    EditNiveauPrecedent->setEnabled(false);
    fields->addRow(QStringLiteral("Code :"), EditCode);
    fields->addRow(QStringLiteral("Libellé :"), EditNom);
    fields->addRow(QStringLiteral("Section :"), ComboBoxSection);
    fields->addRow(QStringLiteral("Niveau précédent :"), EditNiveauPrecedent);
    auto* panelButtons = new QHBoxLayout;
    BitBtnValider = NamedButton(PanelEdition, QStringLiteral("BitBtnValider"), QStringLiteral("&Valider"));
    BitBtnAnnuler = NamedButton(PanelEdition, QStringLiteral("BitBtnAnnuler"), QStringLiteral("&Annuler"));
    BitBtnFermerBas = NamedButton(PanelEdition, QStringLiteral("BitBtnFermerBas"), QStringLiteral("Fe&rmer"));
    for (QPushButton* button : {BitBtnValider, BitBtnAnnuler, BitBtnFermerBas})
        panelButtons->addWidget(button);
    auto* panelLayout = new QVBoxLayout(PanelEdition);
    panelLayout->addLayout(fields);
    panelLayout->addLayout(panelButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    layout->addWidget(PanelEdition);

    SetEditPanel(PanelEdition);
    // The list-side controls are handed over apart from the edit panel, so list mode and edit mode
    // can treat the two groups separately.
    SetListControls({BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermerHaut,
                     EditRechercheCode, EditRechercheLibelle, DBGrid1});

    // Both search fields call the same handler, which reads both texts, so either edit filters on
    // code and label together.
    ConnectGuarded(EditRechercheCode, &QLineEdit::textChanged, this, [this] { EditRechercheCodeChange(); });
    ConnectGuarded(EditRechercheLibelle, &QLineEdit::textChanged, this, [this] { EditRechercheCodeChange(); });
    // titleClicked uses a plain connect, so the call is wrapped in RunGuarded by hand to get the
    // same error handling as the ConnectGuarded slots.
    connect(DBGrid1, &TResultGrid::titleClicked, this,
            [this](const QString& field) { RunGuarded(this, [&] { DBGrid1TitleClick(field); }); });
    ConnectGuarded(ComboBoxSection, &QComboBox::currentIndexChanged, this, [this] { ComboBoxSectionChange(); });
    ConnectGuarded(BitBtnNouveau, &QPushButton::clicked, this, [this] { BitBtnNouveauClick(); });
    ConnectGuarded(BitBtnModifier, &QPushButton::clicked, this, [this] { BitBtnModifierClick(); });
    ConnectGuarded(BitBtnSupprimer, &QPushButton::clicked, this, [this] { BitBtnSupprimerClick(); });
    ConnectGuarded(BitBtnFermerHaut, &QPushButton::clicked, this, [this] { BitBtnFermerHautClick(); });
    ConnectGuarded(BitBtnValider, &QPushButton::clicked, this, [this] { BitBtnValiderClick(); });
    ConnectGuarded(BitBtnAnnuler, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });
    ConnectGuarded(BitBtnFermerBas, &QPushButton::clicked, this, [this] { BitBtnFermerBasClick(); });
}

void TFormManageNiveau::Rafraichirtab()
{
    DBGrid1->load(m_niveaux.List(EditRechercheCode->text(), EditRechercheLibelle->text(), Trich, Trisens));
}

void TFormManageNiveau::EditRechercheCodeChange()
{
    Rafraichirtab();
}

void TFormManageNiveau::DBGrid1TitleClick(const QString& field)
{
    Trich = field;
    // The direction advances from its last value through NextSortDirection, not per column, so a
    // new column may start in either direction.
    Trisens = NextSortDirection(Trisens);
    Rafraichirtab();
}

int TFormManageNiveau::chosenSectionId() const
{
    // -1 stands for no section, which happens when the combo has no current object, for example
    // after setCurrentIndex(-1).
    const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection);
    return section ? section->GetId() : -1;
}

void TFormManageNiveau::LoadNiveauPrecedent()
{
    const int idSection = chosenSectionId();
    // Without a section nothing precedes, and the rank restarts at 0.
    if (idSection < 0) {
        EditNiveauPrecedent->setText(QStringLiteral("Aucun"));
        ordreCourant = 0;
    } else if (Bouton == 0) {
        // When adding, NextInSection gives both the label of the section's last level and the rank
        // the new level will take.
        const ManageNiveau::NextLevel next = m_niveaux.NextInSection(idSection);
        EditNiveauPrecedent->setText(next.previous);
        ordreCourant = next.ordre;
    } else {
        // When modifying, the previous level is looked up from the selected row's own rank within
        // the chosen section, even if the section was just changed. ordreCourant is left as it is
        // because modifyLevel does not use it.
        EditNiveauPrecedent->setText(m_niveaux.PreviousOf(DBGrid1->value("ordre").toInt(), idSection));
    }
}

void TFormManageNiveau::ComboBoxSectionChange()
{
    // Outside edit mode the combo changes only while it is being loaded, so nothing is recomputed.
    if (InEditMode())
        LoadNiveauPrecedent();
}

void TFormManageNiveau::BitBtnNouveauClick()
{
    // Clearing the filters also reloads the full list through their textChanged handlers.
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    EditCode->clear();
    EditNom->clear();
    EditCode->setReadOnly(false);
    Bouton = 0;
    // Empty name and Code make Annuler clear the fields during an add.
    name.clear();
    Code.clear();
    EnterEditMode(EditHeight);
    EditCode->setFocus();
    // Bouton is already 0, so the previous level is computed for adding. The section combo is not
    // reset, so the section chosen last time is used.
    LoadNiveauPrecedent();
}

void TFormManageNiveau::BitBtnModifierClick()
{
    if (DBGrid1->isEmpty()) {
        RefuseInput(QStringLiteral("Aucune ligne sélectionnée."), MessageKind::Warning, this);
        return;
    }
    name = DBGrid1->text("nom");
    Code = DBGrid1->text("code");
    Bouton = 1;
    // The section is selected before EnterEditMode, so the change handler does not recompute yet.
    // LoadNiveauPrecedent is called explicitly once Bouton is 1.
    SelectItemByText(ComboBoxSection, DBGrid1->text("libelle_section"));
    EditNom->setText(name);
    EditCode->setText(Code);
    // modifyLevel works from the stored Code, not from this field, so the field is locked to
    // match.
    EditCode->setReadOnly(true);
    EnterEditMode(EditHeight);
    EditNom->setFocus();
    LoadNiveauPrecedent();
}

void TFormManageNiveau::BitBtnSupprimerClick()
{
    if (DBGrid1->isEmpty()) {
        PlayFailureSound();
        MessageDialogs::Plain(QStringLiteral("Aucune ligne sélectionnée."), this);
        return;
    }
    const QString code = DBGrid1->text("code");
    // Checked before asking for confirmation, so a refused deletion never reaches the confirm
    // dialog. The check takes the code, the section and the rank of the row.
    switch (m_niveaux.CheckDelete(code, DBGrid1->value("id_section").toInt(),
                                  DBGrid1->value("ordre").toInt())) {
    case ManageNiveau::DeleteRefusal::NotHighestOfSection:
        MessageDialogs::Plain(QStringLiteral("Impossible de supprimer ce niveau.\r\n"
                                             "Vous devez d'abord supprimer les niveaux supérieurs."),
                              this);
        return;
    case ManageNiveau::DeleteRefusal::UsedByClasses:
        RefuseInput(QStringLiteral("Impossible d'effectuer cette opération\r\n"
                                   "Il y a des classes appartenant à ce niveau d'étude."),
                    MessageKind::Warning, this);
        return;
    case ManageNiveau::DeleteRefusal::None:
        break;
    }
    if (!MessageDialogs::Confirm(QStringLiteral("Confirmez-vous cette suppression?"), this))
        return;
    try {
        // Deleted by code alone once the check has passed.
        m_niveaux.Delete(code);
        PlaySuccessSound();
        Rafraichirtab();
    } catch (const AppError& error) {
        ShowSaveFailure(failurePrefix, error, MessageKind::Error, this);
    }
}

void TFormManageNiveau::BitBtnValiderClick()
{
    // The checks run in the order code, label, section, and only the first missing one is
    // reported.
    if (EditCode->text().isEmpty()) {
        RefuseInput(QStringLiteral("Veuillez saisir le code du niveau"), MessageKind::Error, this);
        return;
    }
    if (EditNom->text().isEmpty()) {
        RefuseInput(QStringLiteral("Veuillez saisir le libellé du niveau"), MessageKind::Error, this);
        return;
    }
    if (chosenSectionId() < 0) {
        RefuseInput(QStringLiteral("Veuillez sélectionner une section"), MessageKind::Error, this);
        return;
    }
    // A refusal inside addLevel or modifyLevel returns normally; only an AppError reaches the
    // handler.
    try {
        if (Bouton == 0)
            addLevel();
        else
            modifyLevel();
    } catch (const AppError& error) {
        ShowSaveFailure(failurePrefix, error, MessageKind::Error, this);
    }
    // Reached after a save, a refusal inside add or modify, or an AppError, but not after the
    // three checks above. It recenters the form after modifyLevel has left edit mode and changed
    // the height.
    CenterForm(this);
}

void TFormManageNiveau::addLevel()
{
    const QString code = EditCode->text();
    const QString nom = EditNom->text();
    // The add is refused when either the code or the name is already used by any level.
    if (m_niveaux.NameOrCodeTaken(code, nom)) {
        RefuseInput(QStringLiteral("Il existe un niveau portant ce Nom ou ce Code."), MessageKind::Error, this);
        return;
    }
    // The rank comes from ordreCourant, which LoadNiveauPrecedent set or the previous add raised.
    m_niveaux.Add(code, nom, ordreCourant, chosenSectionId());
    Rafraichirtab();
    // The panel stays open for the next level of the same section.
    EditNiveauPrecedent->setText(nom);
    // Worked example: if NextInSection gave rank 3, the first add stores 3, this line makes it 4
    // for the next add, and the level just added is shown as the previous one.
    ++ordreCourant;
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    EditCode->clear();
    EditNom->clear();
}

void TFormManageNiveau::modifyLevel()
{
    const QString nom = EditNom->text();
    // Only other levels are compared, so keeping the row's own name passes.
    if (m_niveaux.NameTakenByOther(Code, nom)) {
        RefuseInput(QStringLiteral("Il existe un niveau portant ce nom."), MessageKind::Error, this);
        return;
    }
    // No rank is passed, so ordreCourant plays no part in a modification.
    m_niveaux.Modify(Code, nom, chosenSectionId());
    PlaySuccessSound();
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    EditCode->clear();
    // A modification closes the panel, whereas an add keeps it open.
    LeaveEditMode(ListHeight);
    Rafraichirtab();
}

void TFormManageNiveau::BitBtnAnnulerClick()
{
    // Restores the values kept by Modifier, or clears both fields after Nouveau, which emptied
    // name and Code. The section combo is not restored.
    EditCode->setText(Code);
    EditNom->setText(name);
}

void TFormManageNiveau::BitBtnFermerBasClick()
{
    // Leaves edit mode without saving. The section combo keeps its choice for the next Nouveau.
    EditCode->clear();
    EditNom->clear();
    EditNiveauPrecedent->clear();
    LeaveEditMode(ListHeight);
    Rafraichirtab();
}

void TFormManageNiveau::BitBtnFermerHautClick()
{
    close();
}
