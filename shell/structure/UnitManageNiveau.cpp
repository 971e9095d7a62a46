/*
 * Runs the levels form: a grid of levels filtered by a code search and a label search, with a
 * panel below it that adds levels or modifies the selected one. The list buttons open the panel,
 * and Bouton decides whether it adds or modifies. Valider hands the typed level to m_save, which
 * calls saveTyped. After an add the panel stays open for the next level; after a modification the
 * form goes back to the list. While a level is being modified, m_lue holds it as read, and both
 * the modify save and Annuler work from it. ordreCourant holds the order the next added level
 * receives.
 */
#include "shell/structure/UnitManageNiveau.h"
#include "forms/ColumnLimits.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/CVFonctions.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ResultGrid.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Shown before the error text when storing a level fails; addLevel and modifyLevel both pass it.
const QString levelFailurePrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");

} // namespace

// buildWidgets must run before m_fields is set, because EditNom and ComboBoxSection only exist
// afterwards. The sort is set before the first Rafraichirtab because the grid query reads Trich
// and Trisens.
TFormManageNiveau::TFormManageNiveau(const UserSession& session, QWidget* parent)
    : TListEditButtonsForm(ListHeight, parent), m_session(session), m_niveaux(session.Login), m_save(this)
{
    buildWidgets();
    m_fields = EditedFields({EditNom, ComboBoxSection});
    LeaveEditMode(ListHeight);
    Trisens = QStringLiteral("ASC");
    Trich = QStringLiteral("nom");
    EditRechercheCode->setMaxLength(10);
    EditRechercheLibelle->setMaxLength(60);
    // Both conditions are needed: a session that cannot edit the archive gets read-only buttons
    // even when it holds the right.
    const bool mayChange = session.CanEditArchive && session.HasRight(QStringLiteral("GESTION_NIVEAUX"));
    SetWritable(mayChange);
    TCSection::LoadCombobox(ComboBoxSection, session.Annee, false);
    // No section is chosen, so chosenSectionId returns -1 until the user picks one. This runs in
    // list mode, so ComboBoxSectionChange computes nothing here.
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
    UnsavedWorkGuard::NotWork(EditRechercheCode);  // a search: no work to keep
    EditRechercheLibelle = NamedEdit(search, QStringLiteral("EditRechercheLibelle"));
    UnsavedWorkGuard::NotWork(EditRechercheLibelle);  // a search: no work to keep
    SetUpperCaseSearch(EditRechercheCode);
    SetUpperCaseSearch(EditRechercheLibelle);
    searchRow->addWidget(new QLabel(QStringLiteral("Code"), search));
    searchRow->addWidget(EditRechercheCode);
    searchRow->addWidget(new QLabel(QStringLiteral("Libellé"), search));
    searchRow->addWidget(EditRechercheLibelle, 1);

    DBGrid1 = new TResultGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("code"), QStringLiteral("Code"), 120},
                         {QStringLiteral("nom"), QStringLiteral("Nom"), 300}});

    AddListButtons([this] { BitBtnNouveauClick(); }, [this] { BitBtnModifierClick(); },
                   [this] { BitBtnSupprimerClick(); });

    PanelEdition = NewEditPanel(QStringLiteral("PanelEdition"));
    auto* fields = new QFormLayout;
    EditCode = NamedEdit(PanelEdition, QStringLiteral("EditCode"), 10);
    EditNom = NamedEdit(PanelEdition, QStringLiteral("EditNom"), 40);
    LimitToColumn(EditCode, QStringLiteral("niveau.code"));
    LimitToColumn(EditNom, QStringLiteral("niveau.nom"));
    ComboBoxSection = NamedDropDownList(PanelEdition, QStringLiteral("ComboBoxSection"));
    EditNiveauPrecedent = NamedEdit(PanelEdition, QStringLiteral("EditNiveauPrecedent"));
    // The previous level is only ever computed by LoadNiveauPrecedent, never typed.
    EditNiveauPrecedent->setReadOnly(true);
    EditNiveauPrecedent->setEnabled(false);
    fields->addRow(QStringLiteral("Code :"), EditCode);
    fields->addRow(QStringLiteral("Libellé :"), EditNom);
    fields->addRow(QStringLiteral("Section :"), ComboBoxSection);
    fields->addRow(QStringLiteral("Niveau précédent :"), EditNiveauPrecedent);
    AddPanelButtons([this] { BitBtnValiderClick(); }, [this] { BitBtnAnnulerClick(); });
    SetPanelEdits({EditCode, EditNom, EditNiveauPrecedent});
    LayOutEditPanel(fields);

    LayOutList(DBGrid1)->insertWidget(0, search);
    SetListControls({BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermerHaut,
                     EditRechercheCode, EditRechercheLibelle, DBGrid1});
    SortOnTitleClicks(DBGrid1);

    // Both search edits call the same handler, so a change in either reloads the grid filtered by
    // both texts.
    ConnectGuarded(EditRechercheCode, &QLineEdit::textChanged, this, [this] { EditRechercheCodeChange(); });
    ConnectGuarded(EditRechercheLibelle, &QLineEdit::textChanged, this, [this] { EditRechercheCodeChange(); });
    ConnectGuarded(ComboBoxSection, &QComboBox::currentIndexChanged, this, [this] { ComboBoxSectionChange(); });
}

// Filters by both search texts and sorts by the current column and direction.
void TFormManageNiveau::Rafraichirtab()
{
    DBGrid1->load(m_niveaux.List(EditRechercheCode->text(), EditRechercheLibelle->text(), Trich, Trisens));
}

void TFormManageNiveau::EditRechercheCodeChange()
{
    Rafraichirtab();
}

// Returns -1 when the combo has no current section, as it does after the constructor; the callers
// treat a negative value as "no section".
int TFormManageNiveau::chosenSectionId() const
{
    const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection);
    return section ? section->GetId() : -1;
}

// The result depends on the case. With no section, the field shows "Aucun" and the order is 0.
// When adding, NextInSection gives the name of the section's last level and the order the new
// level takes. When modifying, the field shows the level before the selected row's order in the
// chosen section, and ordreCourant is left alone because a modification doesn't use it.
void TFormManageNiveau::LoadNiveauPrecedent()
{
    const int idSection = chosenSectionId();
    if (idSection < 0) {
        EditNiveauPrecedent->setText(QStringLiteral("Aucun"));
        ordreCourant = 0;
    } else if (Bouton == 0) {
        const ManageNiveau::NextLevel next = m_niveaux.NextInSection(idSection);
        EditNiveauPrecedent->setText(next.previous);
        ordreCourant = next.ordre;
    } else {
        EditNiveauPrecedent->setText(m_niveaux.PreviousOf(DBGrid1->value("ordre").toInt(), idSection));
    }
}

// Only the open panel shows a previous level, so section changes made in list mode are ignored.
void TFormManageNiveau::ComboBoxSectionChange()
{
    if (InEditMode())
        LoadNiveauPrecedent();
}

// Clearing the searches reloads the full grid through their textChanged handlers. The section
// choice is kept from before.
void TFormManageNiveau::BitBtnNouveauClick()
{
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    EditCode->clear();
    EditNom->clear();
    EditCode->setReadOnly(false);
    Bouton = 0;
    name.clear();
    Code.clear();
    // Without a read level, Annuler restores the cleared name instead of a stored level.
    m_lue.reset();
    EnterEditMode(EditHeight);
    EditCode->setFocus();
    // Called last, because it needs Bouton already set to 0 to take the adding branch.
    LoadNiveauPrecedent();
}

void TFormManageNiveau::BitBtnModifierClick()
{
    // On an empty grid this warns and stops, since there is no row to read a code from.
    if (RefuseWhenEmpty(DBGrid1, MessageKind::Warning, this))
        return;
    Code = DBGrid1->text("code");
    // Bouton is set before showStored and LoadNiveauPrecedent so that both behave as a
    // modification.
    Bouton = 1;
    // The panel shows the level as stored now, which its save compares with.
    if (!OpenRecordOrTell([this] { showStored(); }, [this] { Rafraichirtab(); }, this))
        return;
    EditCode->setText(Code);
    // The code can't change during a modification; the save uses Code, not this edit.
    EditCode->setReadOnly(true);
    EnterEditMode(EditHeight);
    EditNom->setFocus();
    LoadNiveauPrecedent();
}

void TFormManageNiveau::BitBtnSupprimerClick()
{
    if (RefuseWhenEmpty(DBGrid1, MessageKind::Plain, this))
        return;
    // The code, section and order of the selected row are checked before any confirmation is
    // asked.
    const QString code = DBGrid1->text("code");
    const int idSection = DBGrid1->value("id_section").toInt();
    const int ordre = DBGrid1->value("ordre").toInt();
    if (!deletionAllowed(m_niveaux.CheckDelete(code, idSection, ordre)))
        return;
    // Delete reports its own refusal, which is mapped through deletionAllowed again after the
    // confirmation.
    DeleteAfterConfirmation({}, [&] {
        return deletionAllowed(m_niveaux.Delete(ManageNiveau::Listed(DBGrid1->shownRow())));
    });
}

// A null section id matches no entry, so no section is selected then. Remember records the shown
// values as the baseline for later comparison.
void TFormManageNiveau::showRead()
{
    name = m_lue->text(QStringLiteral("nom"));
    EditNom->setText(name);
    const QVariant section = m_lue->value(QStringLiteral("id_section"));
    Entity::SelectObject<TCSection>(ComboBoxSection, [&](const TCSection& stored) {
        return !section.isNull() && stored.GetId() == section.toInt();
    });
    m_fields.Remember();
}

// Reads the level again by Code, so the panel shows the stored values rather than the grid row.
void TFormManageNiveau::showStored()
{
    m_lue = ManageNiveau::Read(Code);
    showRead();
}

// Shows the message for each refusal and returns true only for None.
bool TFormManageNiveau::deletionAllowed(ManageNiveau::DeleteRefusal refusal)
{
    switch (refusal) {
    case ManageNiveau::DeleteRefusal::NotHighestOfSection:
        MessageDialogs::Plain(QStringLiteral("Impossible de supprimer ce niveau.\r\n"
                                             "Vous devez d'abord supprimer les niveaux supérieurs."),
                              this);
        return false;
    case ManageNiveau::DeleteRefusal::UsedByClasses:
        RefuseInput(QStringLiteral("Impossible d'effectuer cette opération\r\n"
                                   "Il y a des classes appartenant à ce niveau d'étude."),
                    MessageKind::Warning, this);
        return false;
    case ManageNiveau::DeleteRefusal::StillNamed:
        RefuseInput(ManageNiveau::NamedRefusal(Code), MessageKind::Warning, this);
        return false;
    case ManageNiveau::DeleteRefusal::None:
        break;
    }
    return true;
}

void TFormManageNiveau::BitBtnValiderClick()
{
    // When adding, the trimmed code from the edit is used; when modifying, Code, which the edit
    // cannot change.
    const bool adding = Bouton == 0;
    const QString code = adding ? EditCode->text().trimmed() : Code;
    // nom is captured before the save, so showAdded still receives the typed name after the fields
    // are cleared.
    const QString nom = EditNom->text();
    m_save.Run({[this] { saveTyped(); },
                [this, adding, nom](const QString&) { adding ? showAdded(nom) : showModified(); },
                [code](const QString&) { return QStringLiteral("le niveau « %1 » est enregistré.").arg(code); },
                [this] { Rafraichirtab(); }});
    CenterForm(this);
}

// The code, the label and then the section are checked in that order. The first one missing shows
// its message and nothing is stored.
void TFormManageNiveau::saveTyped()
{
    if (RefuseMissingName(EditCode->text(), QStringLiteral("Veuillez saisir le code du niveau"),
                          MessageKind::Error, this)
        || RefuseMissingName(EditNom->text(), QStringLiteral("Veuillez saisir le libellé du niveau"),
                             MessageKind::Error, this))
        return;
    if (chosenSectionId() < 0) {
        RefuseInput(QStringLiteral("Veuillez sélectionner une section"), MessageKind::Error, this);
        return;
    }
    const QString nom = EditNom->text();
    if (Bouton == 0 && addLevel())
        showAdded(nom);
    else if (Bouton != 0 && modifyLevel())
        showModified();
    else
        ShowListWhenGone(m_lue, ListHeight);  // the record, when deleted meanwhile, leaves the panel
}

// The same text is also passed as duplicateRefusal, so a duplicate found at store time reads the
// same as one found by the check beforehand.
bool TFormManageNiveau::addLevel()
{
    const QString code = EditCode->text();
    const QString nom = EditNom->text();
    const QString taken = QStringLiteral("Il existe un niveau portant ce Nom ou ce Code.");
    if (m_niveaux.NameOrCodeTaken(code, nom)) {
        RefuseInput(taken, MessageKind::Error, this);
        return false;
    }
    // ordreCourant comes from LoadNiveauPrecedent or from the previous showAdded.
    return SaveFromForm([&] { m_niveaux.Add(code, nom, ordreCourant, chosenSectionId()); },
                        {.errorPrefix = levelFailurePrefix,
                         .parent = this,
                         .duplicateRefusal = taken});
}

// The added level becomes the previous level of the next one. For example, if NextInSection gave
// order 3, this level is stored with 3 and the next one gets 4. The section stays chosen.
void TFormManageNiveau::showAdded(const QString& nom)
{
    Rafraichirtab();
    // The panel stays open for the next level of the same section.
    EditNiveauPrecedent->setText(nom);
    ++ordreCourant;
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    EditCode->clear();
    EditNom->clear();
}

// NameTakenByOther leaves the level Code itself out, so keeping its own name is allowed.
bool TFormManageNiveau::modifyLevel()
{
    const QString nom = EditNom->text();
    const QString taken = QStringLiteral("Il existe un niveau portant ce nom.");
    if (m_niveaux.NameTakenByOther(Code, nom)) {
        RefuseInput(taken, MessageKind::Error, this);
        return false;
    }
    // Modify receives the level as read. The save also receives m_fields and a way to read the
    // level again through showStored.
    return SaveFromForm([&] { m_niveaux.Modify(*m_lue, nom, chosenSectionId()); },
                        {levelFailurePrefix, this, MessageKind::Error, taken, &m_fields, [this] { showStored(); }});
}

void TFormManageNiveau::showModified()
{
    // The read level is dropped, so a later Annuler or save no longer refers to it.
    m_lue.reset();
    PlaySuccessSound();
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    EditCode->clear();
    LeaveEditMode(ListHeight);
    Rafraichirtab();
}

// When modifying, this goes back to the values as read. When adding, it goes back to name, which
// BitBtnNouveauClick cleared.
void TFormManageNiveau::BitBtnAnnulerClick()
{
    EditCode->setText(Code);
    if (m_lue)
        showRead(); // back to the level as read, which the save still compares with
    else
        EditNom->setText(name);
}

#include "moc_UnitManageNiveau.cpp"
