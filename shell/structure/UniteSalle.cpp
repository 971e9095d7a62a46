/*
 * Manages classrooms in a searchable, sortable list with an edit panel below it. Bouton picks what
 * the panel does: 0 adds rooms one after another, 1 modifies the room read into m_lue. Valider
 * runs saveTyped through m_save, and a duplicate name is refused both by a prior NameTaken check
 * and by the save itself. A delete is checked once before confirmation and again when it runs.
 */
#include "shell/structure/UniteSalle.h"
#include "forms/ColumnLimits.h"
#include "forms/FeeNumberEdit.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/CVFonctions.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ResultGrid.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString failurePrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");
const QString duplicateMessage = QStringLiteral("Il existe une salle portant ce nom.");

} // namespace

TFormSalle::TFormSalle(const UserSession& session, QWidget* parent)
    : TListEditButtonsForm(ListHeight, parent), m_salles(session.Login), m_save(this)
{
    buildWidgets();
    // Built after buildWidgets, since the edits it tracks must already exist.
    m_fields = EditedFields({EditNom, JvValidateEditCapacite});
    LeaveEditMode(OpeningHeight);
    // Trisens and Trich are handed to every List call, so the first listing is by nom, ascending.
    Trisens = QStringLiteral("asc");
    Trich = QStringLiteral("nom");
    SetWritable(session.CanEditArchive);
    EditRecherche->setMaxLength(40);
    Rafraichirtab();
}

void TFormSalle::buildWidgets()
{
    setObjectName(QStringLiteral("FormSalle"));
    SetFormBackground(this);
    resize(444, OpeningHeight);

    auto* search = new QGroupBox(QStringLiteral("Recherche"), this);
    auto* searchRow = new QHBoxLayout(search);
    EditRecherche = NamedEdit(search, QStringLiteral("EditRecherche"), 40);
    UnsavedWorkGuard::NotWork(EditRecherche);  // a search: no work to keep
    searchRow->addWidget(EditRecherche);

    DBGrid1 = new TResultGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("nom"), QStringLiteral("Nom "), 200},
                         {QStringLiteral("capacite"), QStringLiteral("Capacité"), 70}});

    AddListButtons([this] { BitBtnNouveauClick(); }, [this] { BitBtnModifierClick(); },
                   [this] { BitBtnSUpprimerClick(); }, QStringLiteral("BitBtnSUpprimer"));
    BitBtnSUpprimer = BitBtnSupprimer;

    Panel1 = NewEditPanel(QStringLiteral("Panel1"));
    SetPanelBackground(Panel1);
    auto* fields = new QFormLayout;
    EditNom = NamedEdit(Panel1, QStringLiteral("EditNom"), 40);
    LimitToColumn(EditNom, QStringLiteral("salle.nom"));
    auto* capacite = new TFeeNumberEdit(Panel1, QStringLiteral("JvValidateEditCapacite"), 0, true, 1000000);
    capacite->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Typing is limited to whole numbers from 0 to 1000000, the same upper bound given to the edit
    // itself.
    capacite->setValidator(new QIntValidator(0, 1000000, capacite));
    LimitToColumn(capacite, QStringLiteral("salle.capacite"));
    JvValidateEditCapacite = capacite;
    fields->addRow(QStringLiteral("Nom :"), EditNom);
    fields->addRow(QStringLiteral("Capacité :"), JvValidateEditCapacite);
    AddPanelButtons([this] { BitBtnValiderClick(); }, [this] { BitBtnAnnulerClick(); });
    SetPanelEdits({EditNom});
    LayOutEditPanel(fields);

    LayOutList(DBGrid1)->insertWidget(0, search);
    SetListControls({BitBtnNouveau, BitBtnModifier, BitBtnSUpprimer, BitBtnFermerHaut, EditRecherche,
                     DBGrid1});
    SortOnTitleClicks(DBGrid1);

    // Each keystroke in the search box reloads the list with the text as a filter.
    ConnectGuarded(EditRecherche, &QLineEdit::textChanged, this, [this] { EditRechercheChange(); });
}

void TFormSalle::Rafraichirtab()
{
    // The list is filtered by the search text and ordered by the current sort column and
    // direction, e.g. "B", nom, asc.
    DBGrid1->load(m_salles.List(EditRecherche->text(), Trich, Trisens));
}

void TFormSalle::EditRechercheChange()
{
    Rafraichirtab();
}

void TFormSalle::BitBtnNouveauClick()
{
    // A new room starts at capacity 45, while the name edit keeps whatever it last held.
    JvValidateEditCapacite->setText(QString::number(NewRoomCapacity));
    Bouton = 0;
    // With no room as read, cancel and the failure path treat the panel as creating.
    m_lue.reset();
    EnterEditMode(EditHeight);
    EditNom->setFocus();
}

void TFormSalle::BitBtnModifierClick()
{
    if (RefuseWhenEmpty(DBGrid1, MessageKind::Warning, this))
        return;
    // The panel shows the room as stored now, which its save compares with.
    if (!OpenRecordOrTell([this] { showStored(DBGrid1->value("id").toInt()); }, [this] { Rafraichirtab(); }, this))
        return;
    Bouton = 1;
    EnterEditMode(EditHeight);
    EditNom->setFocus();
}

void TFormSalle::BitBtnValiderClick()
{
    // Bouton and the trimmed name are copied now, so the callbacks use the values from the moment
    // of the click.
    const bool adding = Bouton == 0;
    const QString nom = EditNom->text().trimmed();
    // m_save receives four callbacks: the save, what to show afterwards for an add or a modify,
    // the message naming the room, and the list reload.
    m_save.Run({[this] { saveTyped(); },
                [this, adding](const QString&) { adding ? showAdded() : showModified(); },
                [nom](const QString&) { return QStringLiteral("la salle « %1 » est enregistrée.").arg(nom); },
                [this] { Rafraichirtab(); }});
}

void TFormSalle::saveTyped()
{
    if (RefuseMissingName(EditNom->text(), QStringLiteral("Veuillez saisir le nom de la salle."),
                          MessageKind::Warning, this))
        return;
    bool whole = false;
    // toInt fails on empty text, letters, spaces or numbers beyond int: "45" gives 45, while "4 5"
    // sets whole to false.
    const int capacite = JvValidateEditCapacite->text().trimmed().toInt(&whole);
    if (!whole) {
        RefuseInput(QStringLiteral("Veuillez saisir une capcité de la classe correcte."),
                    MessageKind::Warning, this);
        return;
    }
    // addRoom and modifyRoom return true only once the room is stored; a refused duplicate or a
    // failed save falls to the last branch.
    if (Bouton == 0 && addRoom(EditNom->text(), capacite))
        showAdded();
    else if (Bouton != 0 && modifyRoom(EditNom->text(), capacite))
        showModified();
    else
        ShowListWhenGone(m_lue, ListHeight);  // the record, when deleted meanwhile, leaves the panel
}

void TFormSalle::showRead()
{
    EditNom->setText(m_lue->text(QStringLiteral("nom")));
    JvValidateEditCapacite->setText(m_lue->text(QStringLiteral("capacite")));
    // The values just shown become the unedited state that later changes are measured against.
    m_fields.Remember();
}

void TFormSalle::showStored(int id)
{
    // The room is read again by id, so the panel never shows a stale grid row.
    m_lue = ManageSalle::Read(id);
    showRead();
}

bool TFormSalle::addRoom(const QString& nom, int capacite)
{
    // The same message is given if the store itself refuses a duplicate that appeared after this
    // check.
    if (m_salles.NameTaken(nom)) {
        RefuseInput(duplicateMessage, MessageKind::Warning, this);
        return false;
    }
    return SaveFromForm([&] { m_salles.Add(nom.trimmed(), capacite); },
                        {.errorPrefix = failurePrefix,
                         .parent = this,
                         .duplicateRefusal = {duplicateMessage, MessageKind::Warning}});
}

void TFormSalle::showAdded()
{
    PlaySuccessSound();
    Rafraichirtab();
    // The panel stays open for the next room.
    EditNom->clear();
    EditNom->setFocus();
}

bool TFormSalle::modifyRoom(const QString& nom, int capacite)
{
    // Requires m_lue, which BitBtnModifierClick fills through showStored before Bouton becomes 1.
    const int id = m_lue->key().toInt();
    // The room's own id is excluded, so keeping its current name does not count as a duplicate.
    if (m_salles.NameTaken(nom, id)) {
        RefuseInput(duplicateMessage, MessageKind::Error, this);
        return false;
    }
    // Besides the save, SaveFromForm gets the edited fields and a way to read the room again
    // through showStored(id).
    return SaveFromForm(
        [&] { m_salles.Modify(*m_lue, nom, capacite); },
        {failurePrefix, this, MessageKind::Error, duplicateMessage, &m_fields, [&] { showStored(id); }});
}

void TFormSalle::showModified()
{
    // The panel returns to creating, with the capacity back at 45, and shrinks to list height.
    m_lue.reset();
    PlaySuccessSound();
    EditNom->clear();
    JvValidateEditCapacite->setText(QString::number(NewRoomCapacity));
    LeaveEditMode(ListHeight);
    Rafraichirtab();
}

void TFormSalle::BitBtnSUpprimerClick()
{
    if (RefuseWhenEmpty(DBGrid1, MessageKind::Warning, this))
        return;
    const int id = DBGrid1->value("id").toInt();
    // This first check lets a refusal show before any confirmation is asked.
    if (!deletionAllowed(m_salles.CheckDelete(id)))
        return;
    // Checked again under the room's lock: a class may have been housed in it meanwhile.
    DeleteAfterConfirmation({}, [&] {
        return deletionAllowed(m_salles.Delete(ManageSalle::Listed(DBGrid1->shownRow())));
    });
}

bool TFormSalle::deletionAllowed(ManageSalle::DeleteRefusal refusal)
{
    // Each refusal has its own message and returns false; only None lets the delete go on.
    switch (refusal) {
    case ManageSalle::DeleteRefusal::HousesClasses:
        RefuseInput(QStringLiteral("Impossible d'effectuer cette opération.\r\n"
                                   "Il existe des classes logées dans cette salle."),
                    MessageKind::Error, this);
        return false;
    case ManageSalle::DeleteRefusal::HasLessons:
        RefuseInput(QStringLiteral("Impossible d'effectuer cette opération.\r\n"
                                   "Il existe des Lecons prévues pour être enseignées dans cette salle."),
                    MessageKind::Error, this);
        return false;
    case ManageSalle::DeleteRefusal::None:
        break;
    }
    return true;
}

void TFormSalle::BitBtnAnnulerClick()
{
    // Cancel does not leave the panel; it only puts back values.
    if (m_lue) {
        showRead(); // back to the room as read, which the save still compares with
        return;
    }
    // When creating, the fields are filled from the current grid row.
    EditNom->setText(DBGrid1->text("nom"));
    JvValidateEditCapacite->setText(DBGrid1->text("capacite"));
}

#include "moc_UniteSalle.cpp"
