/*
 * A room list with a search box, a sortable grid of name and capacity, and an edit panel for
 * adding or changing a room. Every search, sort and save reloads the grid through Rafraichirtab,
 * which passes the search text, the sort field Trich and the direction Trisens to m_salles.List.
 * Bouton records which button opened the panel, 0 for Nouveau and 1 for Modifier, and save
 * branches on it. Modifier, Supprimer and Annuler read the grid's current row, so that row must
 * stay the one the user acted on while the panel is open.
 */
#include "shell/UniteSalle.h"
#include "data/CVFonctions.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"
#include "shell/FormBackground.h"
#include "shell/FormWidgets.h"
#include "shell/ListOrder.h"
#include "shell/ResultGrid.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString failurePrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");
const QString duplicateMessage = QStringLiteral("Il existe une salle portant ce nom.");

} // namespace

TFormSalle::TFormSalle(const StructureSession& session, QWidget* parent) : TListEditForm(parent)
{
    buildWidgets();
    // The form opens in list mode at OpeningHeight; only Nouveau and Modifier enter edit mode.
    LeaveEditMode(OpeningHeight);
    Trisens = QStringLiteral("asc");
    Trich = QStringLiteral("nom");
    // The three write buttons follow the session's canEditArchive flag, while search, grid and
    // Fermer stay usable either way.
    BitBtnNouveau->setEnabled(session.canEditArchive);
    BitBtnModifier->setEnabled(session.canEditArchive);
    BitBtnSUpprimer->setEnabled(session.canEditArchive);
    EditRecherche->setMaxLength(40);
    // Both sort members are set before this first load because Rafraichirtab reads them.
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
    searchRow->addWidget(EditRecherche);

    DBGrid1 = new TResultGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("nom"), QStringLiteral("Nom "), 200},
                         {QStringLiteral("capacite"), QStringLiteral("Capacité"), 70}});

    auto* buttons = new QHBoxLayout;
    BitBtnNouveau = NamedButton(this, QStringLiteral("BitBtnNouveau"), QStringLiteral("&Nouveau"));
    BitBtnModifier = NamedButton(this, QStringLiteral("BitBtnModifier"), QStringLiteral("&Modifier"));
    BitBtnSUpprimer = NamedButton(this, QStringLiteral("BitBtnSUpprimer"), QStringLiteral("&Supprimer"));
    BitBtnFermerHaut = NamedButton(this, QStringLiteral("BitBtnFermerHaut"), QStringLiteral("&Fermer"));
    for (QPushButton* button : {BitBtnNouveau, BitBtnModifier, BitBtnSUpprimer, BitBtnFermerHaut})
        buttons->addWidget(button);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    SetPanelBackground(Panel1);
    auto* fields = new QFormLayout;
    EditNom = NamedEdit(Panel1, QStringLiteral("EditNom"), 40);
    JvValidateEditCapacite = NamedEdit(Panel1, QStringLiteral("JvValidateEditCapacite"));
    // QIntValidator still accepts intermediate text such as an empty field, so BitBtnValiderClick
    // parses the text again before saving.
    JvValidateEditCapacite->setValidator(new QIntValidator(0, 1000000, JvValidateEditCapacite));
    fields->addRow(QStringLiteral("Nom :"), EditNom);
    fields->addRow(QStringLiteral("Capacité :"), JvValidateEditCapacite);
    auto* panelButtons = new QHBoxLayout;
    BitBtnValider = NamedButton(Panel1, QStringLiteral("BitBtnValider"), QStringLiteral("&Valider"));
    BitBtnAnnuler = NamedButton(Panel1, QStringLiteral("BitBtnAnnuler"), QStringLiteral("&Annuler"));
    BitBtnFermerBas = NamedButton(Panel1, QStringLiteral("BitBtnFermerBas"), QStringLiteral("Fe&rmer"));
    for (QPushButton* button : {BitBtnValider, BitBtnAnnuler, BitBtnFermerBas})
        panelButtons->addWidget(button);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addLayout(fields);
    panelLayout->addLayout(panelButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    layout->addWidget(Panel1);

    // Runs after every control exists, since both calls take the widget pointers created above.
    SetEditPanel(Panel1);
    SetListControls({BitBtnNouveau, BitBtnModifier, BitBtnSUpprimer, BitBtnFermerHaut, EditRecherche,
                     DBGrid1});

    ConnectGuarded(EditRecherche, &QLineEdit::textChanged, this, [this] { EditRechercheChange(); });
    // titleClicked carries the clicked field's name, so its lambda wraps the call in RunGuarded
    // itself instead of going through ConnectGuarded.
    connect(DBGrid1, &TResultGrid::titleClicked, this,
            [this](const QString& field) { RunGuarded(this, [&] { DBGrid1TitleClick(field); }); });
    ConnectGuarded(BitBtnNouveau, &QPushButton::clicked, this, [this] { BitBtnNouveauClick(); });
    ConnectGuarded(BitBtnModifier, &QPushButton::clicked, this, [this] { BitBtnModifierClick(); });
    ConnectGuarded(BitBtnSUpprimer, &QPushButton::clicked, this, [this] { BitBtnSUpprimerClick(); });
    ConnectGuarded(BitBtnFermerHaut, &QPushButton::clicked, this, [this] { BitBtnFermerHautClick(); });
    ConnectGuarded(BitBtnValider, &QPushButton::clicked, this, [this] { BitBtnValiderClick(); });
    ConnectGuarded(BitBtnAnnuler, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });
    ConnectGuarded(BitBtnFermerBas, &QPushButton::clicked, this, [this] { BitBtnFermerBasClick(); });
}

void TFormSalle::Rafraichirtab()
{
    DBGrid1->load(m_salles.List(EditRecherche->text(), Trich, Trisens));
}

void TFormSalle::EditRechercheChange()
{
    Rafraichirtab();
}

void TFormSalle::DBGrid1TitleClick(const QString& field)
{
    Trich = field;
    // The new direction comes from the previous one even when another column is clicked, so the
    // column and direction change together on each title click.
    Trisens = NextSortDirection(Trisens);
    Rafraichirtab();
}

void TFormSalle::BitBtnNouveauClick()
{
    // A new room starts with NewRoomCapacity filled in, and Bouton 0 makes save add a row.
    JvValidateEditCapacite->setText(QString::number(NewRoomCapacity));
    Bouton = 0;
    EnterEditMode(EditHeight);
    EditNom->setFocus();
}

void TFormSalle::BitBtnModifierClick()
{
    // With no rows there is nothing to copy into the panel, so Modifier refuses before touching
    // Bouton.
    if (DBGrid1->isEmpty()) {
        RefuseInput(QStringLiteral("Aucune ligne sélectionnée."), MessageKind::Warning, this);
        return;
    }
    EditNom->setText(DBGrid1->text("nom"));
    JvValidateEditCapacite->setText(DBGrid1->text("capacite"));
    Bouton = 1;
    EnterEditMode(EditHeight);
    EditNom->setFocus();
}

void TFormSalle::BitBtnValiderClick()
{
    if (EditNom->text().isEmpty()) {
        RefuseInput(QStringLiteral("Veuillez saisir le nom de la salle."), MessageKind::Warning, this);
        return;
    }
    bool whole = false;
    // The text is trimmed before parsing: " 30 " gives 30, while "" or "3 0" leaves whole false
    // and is refused.
    const int capacite = JvValidateEditCapacite->text().trimmed().toInt(&whole);
    if (!whole) {
        RefuseInput(QStringLiteral("Veuillez saisir une capcité de la classe correcte."),
                    MessageKind::Warning, this);
        return;
    }
    try {
        // AppError from save, including the writes in m_salles, is shown with failurePrefix, and
        // the panel keeps what the user typed.
        save(EditNom->text(), capacite);
    } catch (const AppError& error) {
        ShowSaveFailure(failurePrefix, error, MessageKind::Error, this);
    }
}

void TFormSalle::save(const QString& nom, int capacite)
{
    if (Bouton == 0) {
        if (m_salles.NameTaken(nom)) {
            RefuseInput(duplicateMessage, MessageKind::Warning, this);
            return;
        }
        m_salles.Add(nom.trimmed(), capacite);
        // After an add, only the name is cleared; the capacity keeps the last value for the next
        // room.
        PlaySuccessSound();
        Rafraichirtab();
        // The panel stays open for the next room.
        EditNom->clear();
        EditNom->setFocus();
        return;
    }
    if (m_salles.NameTaken(nom, DBGrid1->value("id").toInt())) {
        RefuseInput(duplicateMessage, MessageKind::Error, this);
        return;
    }
    // The id is read again from the grid's current row at save time, so it is the row selected
    // when Modifier was pressed only if the selection has not moved.
    m_salles.Modify(DBGrid1->value("id").toInt(), nom, capacite);
    PlaySuccessSound();
    EditNom->clear();
    // Unlike an add, a modification resets the capacity to NewRoomCapacity and closes the panel.
    JvValidateEditCapacite->setText(QString::number(NewRoomCapacity));
    LeaveEditMode(ListHeight);
    Rafraichirtab();
}

void TFormSalle::BitBtnSUpprimerClick()
{
    if (DBGrid1->isEmpty()) {
        RefuseInput(QStringLiteral("Aucune ligne sélectionnée."), MessageKind::Warning, this);
        return;
    }
    const int id = DBGrid1->value("id").toInt();
    // Rooms that house classes or have planned lessons are refused before the confirmation; only
    // DeleteRefusal::None reaches the dialog.
    switch (m_salles.CheckDelete(id)) {
    case ManageSalle::DeleteRefusal::HousesClasses:
        RefuseInput(QStringLiteral("Impossible d'effectuer cette opération.\r\n"
                                   "Il existe des classes logées dans cette salle."),
                    MessageKind::Error, this);
        return;
    case ManageSalle::DeleteRefusal::HasLessons:
        RefuseInput(QStringLiteral("Impossible d'effectuer cette opération.\r\n"
                                   "Il existe des Lecons prévues pour être enseignées dans cette salle."),
                    MessageKind::Error, this);
        return;
    case ManageSalle::DeleteRefusal::None:
        break;
    }
    if (!MessageDialogs::Confirm(QStringLiteral("Confirmez-vous cette suppression?"), this))
        return;
    try {
        m_salles.Delete(id);
        PlaySuccessSound();
        Rafraichirtab();
    } catch (const AppError& error) {
        ShowSaveFailure(failurePrefix, error, MessageKind::Error, this);
    }
}

void TFormSalle::BitBtnAnnulerClick()
{
    // Annuler refills the panel from the current row, even after Nouveau, and keeps Bouton, so a
    // later Valider still adds or modifies as before.
    EditNom->setText(DBGrid1->text("nom"));
    JvValidateEditCapacite->setText(DBGrid1->text("capacite"));
}

void TFormSalle::BitBtnFermerBasClick()
{
    // Only the name is cleared here; the capacity field keeps its text until the next Nouveau or
    // Modifier sets it.
    EditNom->clear();
    LeaveEditMode(ListHeight);
    Rafraichirtab();
}

void TFormSalle::BitBtnFermerHautClick()
{
    close();
}
