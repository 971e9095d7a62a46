/*
 * Runs the bank and cash-desk form: a state filter over a grid of banks, with an edit panel below
 * for adding or changing one, and all database work done through m_banques. The constructor builds
 * the widgets, fills the grid, creates the local cash desk when the grid comes back empty, then
 * enters list mode. Bouton, nom, numero_compte and id_banque carry the panel's state from Nouveau
 * or Modifier to Valider, where save() chooses between Add and Modify. An AppError is shown with
 * failurePrefix and leaves the form open.
 */
#include "shell/FormBanque.h"
#include "data/CVFonctions.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"
#include "shell/FormBackground.h"
#include "shell/FormWidgets.h"
#include "shell/RadioGroup.h"
#include "shell/ResultGrid.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Put before the AppError's own text in the failure dialogs of cash-desk creation, saving and
// deleting.
const QString failurePrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");

} // namespace

TFBanque::TFBanque(const StructureSession& session, QWidget* parent)
    : TListEditForm(parent), m_banques(session.login)
{
    // Order matters: the empty-grid check in openLocalCashDeskWhenNoBank needs this first load to
    // have run.
    buildWidgets();
    Rafraichirtab();
    openLocalCashDeskWhenNoBank();
    // Starts in list mode: Panel1 is hidden and the height is set to ListHeight, or more if the
    // layout needs it.
    LeaveEditMode(ListHeight);
}

void TFBanque::buildWidgets()
{
    setObjectName(QStringLiteral("FBanque"));
    SetFormBackground(this);
    resize(510, ListHeight);

    RadioGroupStatutBanque = new TRadioGroup(
        QStringLiteral("Statut"),
        {QStringLiteral("Actif"), QStringLiteral("Inactif"), QStringLiteral("Tout afficher")}, 3, this);
    RadioGroupStatutBanque->setObjectName(QStringLiteral("RadioGroupStatutBanque"));
    // With index 0 checked, the first load passes Statut 0 and so lists only active banks.
    RadioGroupStatutBanque->Item(0)->setChecked(true);

    DBGrid1 = new TResultGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("nom"), QStringLiteral("Nom"), 200},
                         {QStringLiteral("numero_compte"), QStringLiteral("Numéro de compte"), 200},
                         {QStringLiteral("etat"), QStringLiteral("Etat"), 50, Qt::AlignCenter}});

    auto* buttons = new QHBoxLayout;
    BitBtnNouveau = NamedButton(this, QStringLiteral("BitBtnNouveau"), QStringLiteral("&Nouveau"));
    BitBtnModifier = NamedButton(this, QStringLiteral("BitBtnModifier"), QStringLiteral("&Modifier"));
    BitBtnSupprimer = NamedButton(this, QStringLiteral("BitBtnSupprimer"), QStringLiteral("&Supprimer"));
    BitBtnFermerHaut = NamedButton(this, QStringLiteral("BitBtnFermerHaut"), QStringLiteral("&Fermer"));
    for (QPushButton* button : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermerHaut})
        buttons->addWidget(button);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* fields = new QFormLayout;
    EditNom = NamedEdit(Panel1, QStringLiteral("EditNom"), 40);
    EditNumeroCompte = NamedEdit(Panel1, QStringLiteral("EditNumeroCompte"), 40);
    fields->addRow(QStringLiteral("Nom :"), EditNom);
    fields->addRow(QStringLiteral("Numéro de compte :"), EditNumeroCompte);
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
    layout->addWidget(RadioGroupStatutBanque);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    layout->addWidget(Panel1);

    SetEditPanel(Panel1);
    // These are disabled while the panel is open, so no other row can be picked or deleted during
    // an edit.
    SetListControls({BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermerHaut, DBGrid1});

    // Any change of the state filter reloads the grid.
    ConnectGuarded(RadioGroupStatutBanque, &TRadioGroup::clicked, this, [this] { Rafraichirtab(); });
    ConnectGuarded(BitBtnNouveau, &QPushButton::clicked, this, [this] { BitBtnNouveauClick(); });
    ConnectGuarded(BitBtnModifier, &QPushButton::clicked, this, [this] { BitBtnModifierClick(); });
    ConnectGuarded(BitBtnSupprimer, &QPushButton::clicked, this, [this] { BitBtnSupprimerClick(); });
    ConnectGuarded(BitBtnFermerHaut, &QPushButton::clicked, this, [this] { close(); });
    ConnectGuarded(BitBtnValider, &QPushButton::clicked, this, [this] { BitBtnValiderClick(); });
    ConnectGuarded(BitBtnAnnuler, &QPushButton::clicked, this, [this] { BitBtnAnnulerClick(); });
    ConnectGuarded(BitBtnFermerBas, &QPushButton::clicked, this, [this] { BitBtnFermerBasClick(); });
}

void TFBanque::openLocalCashDeskWhenNoBank()
{
    // Runs only when the first load, under the Actif filter, found no row.
    if (!DBGrid1->isEmpty())
        return;
    try {
        // A false return leaves the grid as it was, with no sound and no reload.
        if (m_banques.CreateLocalCashDesk()) {
            PlaySuccessSound();
            Rafraichirtab();
        }
    } catch (const AppError& error) {
        // The form opens all the same.
        ShowSaveFailure(failurePrefix, error, MessageKind::Error, this);
    }
}

void TFBanque::Rafraichirtab()
{
    // A negative index is read as 0, the first state, before being cast to ManageBanque::Statut.
    const int statut = qMax(0, RadioGroupStatutBanque->ItemIndex());
    DBGrid1->load(m_banques.List(static_cast<ManageBanque::Statut>(statut)));
}

void TFBanque::BitBtnNouveauClick()
{
    EditNom->clear();
    // Bouton 0 with id_banque -1 makes save() add a new bank. Emptying nom makes Annuler blank the
    // name.
    Bouton = 0;
    nom.clear();
    numero_compte.clear();
    id_banque = -1;
    EnterEditMode(EditHeight);
    EditNom->setFocus();
}

void TFBanque::BitBtnModifierClick()
{
    // An empty grid has no row to read the name, account or id from.
    if (DBGrid1->isEmpty()) {
        RefuseInput(QStringLiteral("Aucune ligne sélectionnée."), MessageKind::Warning, this);
        return;
    }
    nom = DBGrid1->text("nom");
    numero_compte = DBGrid1->text("numero_compte");
    // Kept so save() can leave this bank out of the duplicate check and modify it by id.
    id_banque = DBGrid1->value("id").toInt();
    EditNom->setText(nom);
    EditNumeroCompte->setText(numero_compte);
    Bouton = 1;
    EnterEditMode(EditHeight);
    EditNom->setFocus();
}

void TFBanque::BitBtnValiderClick()
{
    // A blank name is refused before anything reaches the database, and the panel stays open.
    if (EditNom->text().isEmpty()) {
        RefuseInput(QStringLiteral("Veuillez saisir le nom de la banque"), MessageKind::Error, this);
    } else {
        try {
            save();
        } catch (const AppError& error) {
            ShowSaveFailure(failurePrefix, error, MessageKind::Error, this);
        }
    }
    // Recentres the form after every press, whether it was refused, failed or saved.
    CenterForm(this);
}

void TFBanque::save()
{
    const QString name = EditNom->text();
    const QString account = EditNumeroCompte->text();
    if (Bouton == 0) {
        // A new bank is refused when either its name or its account matches an existing bank. For
        // example, a new name with an existing account number is still refused.
        if (m_banques.NameOrAccountTaken(name, account)) {
            RefuseInput(QStringLiteral("Il existe une banque portant ce Nom ou ayant ce numéro de compte."),
                        MessageKind::Error, this);
            return;
        }
        // After an add the panel stays open, with no sound and no LeaveEditMode; only the name
        // field is cleared.
        m_banques.Add(name, account);
        Rafraichirtab();
        // The panel stays open for the next bank.
        EditNom->clear();
        return;
    }
    // Passing id_banque lets the bank being modified keep its own name and account without being
    // refused.
    if (m_banques.NameOrAccountTaken(name, account, id_banque)) {
        RefuseInput(QStringLiteral("Il existe une banque portant ce nom ou ayant ce numéro de compte."),
                    MessageKind::Error, this);
        return;
    }
    // The account goes to Modify trimmed; the name goes as typed.
    m_banques.Modify(id_banque, name, account.trimmed());
    PlaySuccessSound();
    LeaveEditMode(ListHeight);
    Rafraichirtab();
}

void TFBanque::BitBtnSupprimerClick()
{
    // Unlike Modifier, this refusal plays the failure sound and shows a plain dialog.
    if (DBGrid1->isEmpty()) {
        PlayFailureSound();
        MessageDialogs::Plain(QStringLiteral("Aucune ligne sélectionnée."), this);
        return;
    }
    const int id = DBGrid1->value("id").toInt();
    const QString name = DBGrid1->text("nom");
    try {
        // CheckDelete runs before the confirmation, so the user is asked only about a bank that
        // may be deleted. Both refusals return without deleting.
        switch (m_banques.CheckDelete(id)) {
        case ManageBanque::DeleteRefusal::LocalCashDesk:
            MessageDialogs::Plain(QStringLiteral("La Banque/Caisse <<") + name
                                      + QStringLiteral(">> ne peut être supprimée."),
                                  this);
            return;
        case ManageBanque::DeleteRefusal::ValidReceipts:
            MessageDialogs::Plain(QStringLiteral("Impossible de supprimer cette banque.\r\n"
                                                 "Il y a des reçus valides provenant de cette banque."),
                                  this);
            return;
        case ManageBanque::DeleteRefusal::None:
            break;
        }
        if (!MessageDialogs::Confirm(QStringLiteral("Confirmez-vous cette suppression?"), this))
            return;
        m_banques.Delete(id, name);
        PlaySuccessSound();
        Rafraichirtab();
    } catch (const AppError& error) {
        ShowSaveFailure(failurePrefix, error, MessageKind::Error, this);
    }
}

void TFBanque::BitBtnAnnulerClick()
{
    // Restores only the name, from nom: empty for a new bank, the stored name in modify mode. The
    // account field and the mode are left as they are.
    EditNom->setText(nom);
}

void TFBanque::BitBtnFermerBasClick()
{
    // Leaving the panel reloads the grid, since banks may have been added while it was open.
    EditNom->clear();
    LeaveEditMode(ListHeight);
    Rafraichirtab();
}
