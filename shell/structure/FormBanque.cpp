/*
 * The bank form lists banks filtered by the status radio group and edits one in a panel, adding
 * when Bouton is 0 and modifying when it is 1. A modification reads the bank as stored into m_lue
 * and saves against that record; Annuler refills the panel from it. Adding keeps the panel open
 * for the next bank, while a saved modification returns to the list. When the first list is empty,
 * a local cash desk is created.
 */
#include "shell/structure/FormBanque.h"
#include "forms/ColumnLimits.h"
#include "data/CVFonctions.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/ResultGrid.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Put before the error's own text in the failure message of each save of this form.
const QString bankFailurePrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");

} // namespace

TFBanque::TFBanque(const UserSession& session, QWidget* parent)
    : TListEditButtonsForm(ListHeight, parent), m_banques(session.Login), m_save(this)
{
    buildWidgets();
    // The two edits whose shown values m_fields remembers (showRead) and which the modification's
    // save is given.
    m_fields = EditedFields({EditNom, EditNumeroCompte});
    Rafraichirtab();
    // Runs after the first Rafraichirtab, since it looks at whether the grid is empty.
    openLocalCashDeskWhenNoBank();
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
    RadioGroupStatutBanque->Item(0)->setChecked(true);

    DBGrid1 = new TResultGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("nom"), QStringLiteral("Nom"), 200},
                         {QStringLiteral("numero_compte"), QStringLiteral("Numéro de compte"), 200},
                         {QStringLiteral("etat"), QStringLiteral("Etat"), 50, Qt::AlignCenter}});

    AddListButtons([this] { BitBtnNouveauClick(); }, [this] { BitBtnModifierClick(); },
                   [this] { BitBtnSupprimerClick(); });

    Panel1 = NewEditPanel(QStringLiteral("Panel1"));
    auto* fields = new QFormLayout;
    EditNom = NamedEdit(Panel1, QStringLiteral("EditNom"), 40);
    EditNumeroCompte = NamedEdit(Panel1, QStringLiteral("EditNumeroCompte"), 40);
    LimitToColumn(EditNom, QStringLiteral("banque.nom"));
    LimitToColumn(EditNumeroCompte, QStringLiteral("banque.numero_compte"));
    fields->addRow(QStringLiteral("Nom :"), EditNom);
    fields->addRow(QStringLiteral("Numéro de compte :"), EditNumeroCompte);
    AddPanelButtons([this] { BitBtnValiderClick(); }, [this] { BitBtnAnnulerClick(); });
    SetPanelEdits({EditNom, EditNumeroCompte});
    LayOutEditPanel(fields);

    LayOutList(DBGrid1)->insertWidget(0, RadioGroupStatutBanque);
    SetListControls({BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermerHaut, DBGrid1});

    ConnectGuarded(RadioGroupStatutBanque, &TRadioGroup::clicked, this, [this] { Rafraichirtab(); });
}

void TFBanque::openLocalCashDeskWhenNoBank()
{
    // The grid then shows the Actif filter checked at start, so the cash desk is created when no
    // active bank is listed.
    if (!DBGrid1->isEmpty())
        return;
    // A failure is told, and the form opens all the same.
    SaveFromForm(
        [this] {
            // The grid is reloaded only when CreateLocalCashDesk reports a creation.
            if (m_banques.CreateLocalCashDesk()) {
                PlaySuccessSound();
                Rafraichirtab();
            }
        },
        {.errorPrefix = bankFailurePrefix, .parent = this});
}

void TFBanque::Rafraichirtab()
{
    // ItemIndex can be -1 when nothing is checked; qMax turns that into 0, the first status,
    // before the cast to ManageBanque::Statut.
    const int statut = qMax(0, RadioGroupStatutBanque->ItemIndex());
    DBGrid1->load(m_banques.List(static_cast<ManageBanque::Statut>(statut)));
}

void TFBanque::BitBtnNouveauClick()
{
    EditNom->clear();
    EditNumeroCompte->clear();
    // Bouton 0 sends the save to addBank; with m_lue reset, Annuler refills only the emptied nom.
    Bouton = 0;
    nom.clear();
    numero_compte.clear();
    id_banque = -1;
    m_lue.reset();
    EnterEditMode(EditHeight);
    EditNom->setFocus();
}

void TFBanque::BitBtnModifierClick()
{
    if (RefuseWhenEmpty(DBGrid1, MessageKind::Warning, this))
        return;
    id_banque = DBGrid1->value("id").toInt();
    // The panel shows the bank as stored now, which its save compares with.
    if (!OpenRecordOrTell([this] { showStored(); }, [this] { Rafraichirtab(); }, this))
        return;
    // Modifying mode is entered only when the bank could be read.
    Bouton = 1;
    EnterEditMode(EditHeight);
    EditNom->setFocus();
}

void TFBanque::BitBtnValiderClick()
{
    const bool adding = Bouton == 0;
    // Trimmed for the success message only; the save reads the edits again.
    const QString name = EditNom->text().trimmed();
    m_save.Run({[this] { saveTyped(); },
                [this, adding](const QString&) { adding ? showAdded() : showModified(); },
                [name](const QString&) { return QStringLiteral("la banque « %1 » est enregistrée.").arg(name); },
                [this] { Rafraichirtab(); }});
    CenterForm(this);
}

void TFBanque::saveTyped()
{
    if (RefuseMissingName(EditNom->text(), QStringLiteral("Veuillez saisir le nom de la banque"),
                          MessageKind::Error, this))
        return;
    // A refused or failed add or modify goes to ShowListWhenGone with m_lue, which is empty when
    // adding.
    if (Bouton == 0 && addBank())
        showAdded();
    else if (Bouton != 0 && modifyBank())
        showModified();
    else
        ShowListWhenGone(m_lue, ListHeight);  // the record, when deleted meanwhile, leaves the panel
}

bool TFBanque::addBank()
{
    const QString name = EditNom->text();
    const QString account = EditNumeroCompte->text();
    const QString taken = QStringLiteral("Il existe une banque portant ce Nom ou ayant ce numéro de compte.");
    // Checked before the write so the usual refusal is told without a failed save; the same text
    // is given to the save as its duplicate refusal.
    if (m_banques.NameOrAccountTaken(name, account)) {
        RefuseInput(taken, MessageKind::Error, this);
        return false;
    }
    return SaveFromForm([&] { m_banques.Add(name, account); },
                        {.errorPrefix = bankFailurePrefix,
                         .parent = this,
                         .duplicateRefusal = taken});
}

void TFBanque::showAdded()
{
    // The new bank shows in the list at once, under the status filter checked.
    Rafraichirtab();
    // The panel stays open, empty, for the next bank.
    EditNom->clear();
    EditNumeroCompte->clear();
}

bool TFBanque::modifyBank()
{
    const QString name = EditNom->text();
    const QString account = EditNumeroCompte->text();
    const QString taken = QStringLiteral("Il existe une banque portant ce nom ou ayant ce numéro de compte.");
    // id_banque leaves out the bank being modified, so keeping its own name or account is not
    // refused.
    if (m_banques.NameOrAccountTaken(name, account, id_banque)) {
        RefuseInput(taken, MessageKind::Error, this);
        return false;
    }
    // Only the account is trimmed; the save compares with *m_lue, the bank as read when the panel
    // opened, and its last option, showStored, reads the bank again into the panel.
    return SaveFromForm([&] { m_banques.Modify(*m_lue, name, account.trimmed()); },
                        {bankFailurePrefix, this, MessageKind::Error, taken, &m_fields, [this] { showStored(); }});
}

void TFBanque::showModified()
{
    // Without m_lue, a later Annuler refills the name from nom instead of from a read bank.
    m_lue.reset();
    PlaySuccessSound();
    LeaveEditMode(ListHeight);
    Rafraichirtab();
}

void TFBanque::showRead()
{
    // nom and numero_compte keep the values read; Annuler uses nom when no bank is held.
    nom = m_lue->text(QStringLiteral("nom"));
    numero_compte = m_lue->text(QStringLiteral("numero_compte"));
    EditNom->setText(nom);
    EditNumeroCompte->setText(numero_compte);
    m_fields.Remember();
}

void TFBanque::showStored()
{
    m_lue = ManageBanque::Read(id_banque);
    showRead();
}

void TFBanque::BitBtnSupprimerClick()
{
    if (RefuseWhenEmpty(DBGrid1, MessageKind::Plain, this))
        return;
    const int id = DBGrid1->value("id").toInt();
    const QString name = DBGrid1->text("nom");
    // The first function asks CheckDelete before the confirmation; the second gives Delete the row
    // as the grid shows it (Listed); deletionAllowed tells either refusal.
    DeleteAfterConfirmation([&] { return deletionAllowed(m_banques.CheckDelete(id), name); },
                            [&] {
                                const RecordAsRead listed = ManageBanque::Listed(DBGrid1->shownRow());
                                return deletionAllowed(m_banques.Delete(listed), name);
                            });
}

bool TFBanque::deletionAllowed(ManageBanque::DeleteRefusal refusal, const QString& name)
{
    // Each refusal shows its message and returns false; only None lets the deletion go on.
    switch (refusal) {
    case ManageBanque::DeleteRefusal::LocalCashDesk:
        MessageDialogs::Plain(
            QStringLiteral("La Banque/Caisse <<") + name + QStringLiteral(">> ne peut être supprimée."), this);
        return false;
    case ManageBanque::DeleteRefusal::ValidReceipts:
        MessageDialogs::Plain(QStringLiteral("Impossible de supprimer cette banque.\r\n"
                                             "Il y a des reçus valides provenant de cette banque."),
                              this);
        return false;
    case ManageBanque::DeleteRefusal::None:
        break;
    }
    return true;
}

void TFBanque::BitBtnAnnulerClick()
{
    if (m_lue)
        showRead(); // back to the bank as read, which the save still compares with
    else
        EditNom->setText(nom);
}

#include "moc_FormBanque.cpp"
