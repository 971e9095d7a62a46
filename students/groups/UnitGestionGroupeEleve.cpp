/*
 * The group management window: the left grid lists the groups matching Edit1, the right grid the
 * current group's members, and the buttons create, rename and delete groups and add or withdraw
 * members. RafraichirtabGroupeEleve reloads the groups while keeping the current one, then the
 * members, then the member buttons and the greyed-buttons note. Creating needs the active year and
 * ELEVE_AJOUT; renaming, deleting and member changes need the active year and ELEVE_MODIFICATION,
 * and member changes also need the group's paid total to be zero cents. Each click handler checks
 * its own conditions again before calling GestionGroupeEleve and refreshes the lists afterward.
 */
#include "students/groups/UnitGestionGroupeEleve.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "fees/accounts/MoneyCents.h"
#include "fees/accounts/PaymentTotals.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ResultGrid.h"
#include "students/groups/GestionGroupeEleve.h"
#include "students/groups/GroupMemberPicker.h"
#include "students/groups/NewEditGroupeEleve.h"
#include "students/record/StudentFormParts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString failurePrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");
const QString refusedRight
    = QStringLiteral("Vous n'avez pas le droit d'effectuer cette opération sur l'année scolaire en cours.");

} // namespace

TFormGestionGroupeEleve::TFormGestionGroupeEleve(const StudentSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormGestionGroupeEleve"));
    Edit1 = NamedEdit(this, QStringLiteral("Edit1"), 100);
    UnsavedWorkGuard::NotWork(Edit1);  // a search: no work to keep
    DBGrid1 = new TResultGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Only the name is shown, but the loaded rows keep id_groupeeleve, which currentGroupId reads.
    DBGrid1->setColumns({{QStringLiteral("nom_groupeeleve"), QStringLiteral("Groupe"), 300}});
    DBGrid2 = new TResultGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns({{QStringLiteral("mat"), QStringLiteral("Matricule"), 100},
                         {QStringLiteral("nomprenom"), QStringLiteral("Noms et Prénoms"), 300},
                         {QStringLiteral("idClasse"), QStringLiteral("Classe"), 150}});
    BitBtnNouveauGroupe = NamedButton(this, QStringLiteral("BitBtnNouveauGroupe"), QStringLiteral("Nouveau"));
    BitBtnModifierGroupe = NamedButton(this, QStringLiteral("BitBtnModifierGroupe"), QStringLiteral("Modifier"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Supprimer"));
    BitBtnAjouterEleveGroupe
        = NamedButton(this, QStringLiteral("BitBtnAjouterEleveGroupe"), QStringLiteral("Ajouter un elève"));
    BitBtnRetirerEleveGroupe
        = NamedButton(this, QStringLiteral("BitBtnRetirerEleveGroupe"), QStringLiteral("Retirer un elève"));
    BitBtn5 = NamedButton(this, QStringLiteral("BitBtn5"), QStringLiteral("Fermer"));

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Nom :"), this));
    filter->addWidget(Edit1, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(filter);
    left->addWidget(DBGrid1, 1);
    left->addLayout(ButtonRow({BitBtnNouveauGroupe, BitBtnModifierGroupe, BitBtn1}));
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Liste des élèves membres du groupe"), this));
    right->addWidget(DBGrid2, 1);
    right->addLayout(ButtonRow({BitBtnAjouterEleveGroupe, BitBtnRetirerEleveGroupe}));
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(right, 2);
    LabelBoutonsGrises = new QLabel(this);
    LabelBoutonsGrises->setObjectName(QStringLiteral("LabelBoutonsGrises"));
    LabelBoutonsGrises->setWordWrap(true);
    LabelBoutonsGrises->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(LabelBoutonsGrises);
    layout->addLayout(RightButtonRow({BitBtn5}));
    resize(980, 520);

    ConnectGuarded(Edit1, &QLineEdit::textChanged, this, [this] { RafraichirtabGroupeEleve(); });
    // Each move to another group reloads its members and recomputes whether they may change.
    ConnectGuarded(DBGrid1, &QTableWidget::currentCellChanged, this, [this] {
        RafraichirtabMembreGroupe();
        UpdateStudentsButtonStatus();
    });
    ConnectGuarded(BitBtnNouveauGroupe, &QPushButton::clicked, this, [this] { BitBtnNouveauGroupeClick(); });
    ConnectGuarded(BitBtnModifierGroupe, &QPushButton::clicked, this, [this] { BitBtnModifierGroupeClick(); });
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    ConnectGuarded(BitBtnAjouterEleveGroupe, &QPushButton::clicked, this, [this] { BitBtnAjouterEleveGroupeClick(); });
    ConnectGuarded(BitBtnRetirerEleveGroupe, &QPushButton::clicked, this, [this] { BitBtnRetirerEleveGroupeClick(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { close(); });
}

void TFormGestionGroupeEleve::Prepare()
{
    Edit1->clear();
    // Called explicitly so the lists load even when clearing Edit1 raises no textChanged.
    RafraichirtabGroupeEleve();
    BitBtnNouveauGroupe->setEnabled(peutCreer());
    BitBtnModifierGroupe->setEnabled(peutModifier());
    // Deleting uses the renaming right, as BitBtn1Click checks again.
    BitBtn1->setEnabled(peutModifier());
    UpdateStudentsButtonStatus();
    setWindowTitle(StudentFormCaption(QStringLiteral(" - Gestion des groupes d'élèves")));
}

bool TFormGestionGroupeEleve::peutCreer() const
{
    return m_session.AnneeActive && m_session.HasRight(QStringLiteral("ELEVE_AJOUT"));
}

bool TFormGestionGroupeEleve::peutModifier() const
{
    return m_session.AnneeActive && m_session.HasRight(QStringLiteral("ELEVE_MODIFICATION"));
}

bool TFormGestionGroupeEleve::membresModifiables() const
{
    const int id = currentGroupId();
    // With no group (id 0) nothing is paid, so the result is just peutModifier; a group whose
    // members paid 15000.0 in total gives nonzero cents and freezes its members.
    const double paid = id > 0 ? TotalDejaverserGroupe(id, QString()) : 0.0;
    return peutModifier() && ToCents(paid) == 0;
}

int TFormGestionGroupeEleve::currentGroupId() const
{
    // 0 stands for no group; callers test for > 0 before using the id.
    return DBGrid1->isEmpty() ? 0 : DBGrid1->value(QStringLiteral("id_groupeeleve")).toInt();
}

QString TFormGestionGroupeEleve::currentGroupName() const
{
    return DBGrid1->text(QStringLiteral("nom_groupeeleve"));
}

void TFormGestionGroupeEleve::refuse(const QString& message)
{
    RefuseInput(message, MessageKind::Warning, this);
}

void TFormGestionGroupeEleve::RafraichirtabGroupeEleve()
{
    // The group the user was working on stays current when it is still listed.
    const int current = currentGroupId();
    {
        // Blocking currentCellChanged during load and locate keeps the members and buttons from
        // refreshing once per row change; they are refreshed once below.
        const QSignalBlocker blocker(DBGrid1);
        DBGrid1->load(GestionGroupeEleve::Liste(Edit1->text()));
        // A group no longer listed under the filter is not found, and the current row is whatever
        // load left.
        if (current > 0)
            DBGrid1->locate(QStringLiteral("id_groupeeleve"), current);
    }
    RafraichirtabMembreGroupe();
    UpdateStudentsButtonStatus();
}

void TFormGestionGroupeEleve::RafraichirtabMembreGroupe()
{
    const int id = currentGroupId();
    // With no group an empty result clears the member grid.
    DBGrid2->load(id > 0 ? GestionGroupeEleve::Membres(id) : SqlResult());
}

void TFormGestionGroupeEleve::UpdateStudentsButtonStatus()
{
    // Set before whyGreyed runs, since whyGreyed reads the add button's enabled state to detect a
    // group with payments.
    const bool enabled = membresModifiables();
    BitBtnAjouterEleveGroupe->setEnabled(enabled);
    BitBtnRetirerEleveGroupe->setEnabled(enabled);
    const QString why = whyGreyed();
    LabelBoutonsGrises->setText(why);
    LabelBoutonsGrises->setVisible(!why.isEmpty());
}

QString TFormGestionGroupeEleve::whyGreyed() const
{
    // A year other than the active one is named first, as it greys every button whatever the
    // rights.
    if (!m_session.AnneeActive)
        return QStringLiteral("L'année scolaire %1 n'est pas l'année active : ses groupes se consultent ici, mais "
                              "ne se créent ni ne se modifient.")
            .arg(m_session.Annee);
    const QString ajouter = QStringLiteral("d'ajouter un élève (nouveau groupe)");
    const QString modifier = QStringLiteral("de modifier un élève (groupes et membres)");
    // Lacking both, every button is greyed: both are named.
    if (!peutCreer() && !peutModifier())
        return QStringLiteral("Votre compte n'a ni le droit %1 ni celui %2 : les boutons correspondants sont grisés.")
            .arg(ajouter, modifier);
    // Exactly one right is missing here; the message names whichever it is.
    if (!peutCreer() || !peutModifier())
        return QStringLiteral("Votre compte n'a pas le droit %1 : les boutons correspondants sont grisés.")
            .arg(!peutModifier() ? modifier : ajouter);
    // Both rights and the active year hold here, so a disabled add button can only come from
    // payments in the current group.
    if (currentGroupId() > 0 && !BitBtnAjouterEleveGroupe->isEnabled())
        return QStringLiteral("Des élèves du groupe « %1 » ont déjà versé : ses membres ne s'ajoutent ni ne se "
                              "retirent plus.")
            .arg(currentGroupName());
    return {};
}

void TFormGestionGroupeEleve::BitBtnNouveauGroupeClick()
{
    // Checked again at the click, not only through the button's enabled state.
    if (!peutCreer()) {
        refuse(refusedRight);
        return;
    }
    TFormEditGroupeEleve editor(m_session, this);
    // Lets the editor refresh this list after each new group while it stays open for the next one.
    editor.RafraichirListe = [this] { RafraichirtabGroupeEleve(); };
    editor.setWindowTitle(StudentFormCaption(QStringLiteral(" -- Ajouter un nouveau groupe")));
    ShowModal(editor);
    // Refreshed again after the editor closes.
    RafraichirtabGroupeEleve();
}

void TFormGestionGroupeEleve::BitBtnModifierGroupeClick()
{
    if (!peutModifier()) {
        refuse(refusedRight);
        return;
    }
    // With no group listed there is nothing to rename.
    std::unique_ptr<TCGroupeEleve> groupe
        = currentGroupId() > 0 ? TCGroupeEleve::FindByID(currentGroupId(), m_session.Annee) : nullptr;
    if (!groupe) {
        MessageDialogs::Plain(QStringLiteral("Aucun Groupe d'élève sélectionné."), this);
        return;
    }
    TFormEditGroupeEleve editor(m_session, this);
    // Loading reads the group as stored now and can fail; OpenRecordOrTell is given the list
    // refresh as its second argument, and the editor is not shown when it returns false.
    if (!OpenRecordOrTell([&] { editor.Charger(std::move(groupe)); }, [this] { RafraichirtabGroupeEleve(); }, this))
        return;
    editor.setWindowTitle(StudentFormCaption(QStringLiteral(" -- Modifier un groupe existant")));
    ShowModal(editor);
    RafraichirtabGroupeEleve();
}

void TFormGestionGroupeEleve::BitBtnAjouterEleveGroupeClick()
{
    if (currentGroupId() <= 0) {
        MessageDialogs::Plain(QStringLiteral("Aucun groupe sélectionné"), this);
        return;
    }
    // Payments may have been made since the buttons were last updated, so the condition is
    // computed again here.
    if (!membresModifiables()) {
        refuse(QStringLiteral("Les membres de ce groupe ne peuvent plus changer."));
        return;
    }
    // Returns when the picker closes, or at once when none is installed; the lists are refreshed
    // either way.
    PickGroupMembers(m_session, currentGroupId(), this);
    RafraichirtabGroupeEleve();
}

void TFormGestionGroupeEleve::BitBtnRetirerEleveGroupeClick()
{
    if (DBGrid2->isEmpty()) {
        MessageDialogs::Plain(QStringLiteral("Aucun élève sélectionné."), this);
        return;
    }
    // Computed again at the click, as for adding a member.
    if (!membresModifiables()) {
        refuse(QStringLiteral("Les membres de ce groupe ne peuvent plus changer."));
        return;
    }
    // The matricule, name and group are read from the current rows when the withdrawal runs.
    const auto retirer = [&] {
        GestionGroupeEleve::RetirerMembre(DBGrid2->text(QStringLiteral("mat")),
                                          DBGrid2->text(QStringLiteral("nomprenom")), currentGroupId(),
                                          currentGroupName(), m_session.Login);
    };
    if (SaveFromForm(retirer, {.errorPrefix = failurePrefix, .parent = this}))
        PlaySuccessSound();
    RafraichirtabGroupeEleve();  // the members as stored now
}

void TFormGestionGroupeEleve::BitBtn1Click()
{
    if (currentGroupId() <= 0) {
        MessageDialogs::Plain(QStringLiteral("Aucun Groupe d'élève sélectionné."), this);
        return;
    }
    // Deleting a group changes it as much as renaming it does: the same right,
    // and only while the year is the active one.
    if (!peutModifier()) {
        refuse(refusedRight);
        return;
    }
    const int id = currentGroupId();
    const QString nom = currentGroupName();
    // Excluded students count here though the member grid does not list them, so a group can be
    // refused while its grid is empty; Supprimer checks again inside its transaction.
    if (GestionGroupeEleve::ADesMembres(id)) {
        MessageDialogs::Plain(
            QStringLiteral("Impossible de supprimer ce groupe d'elève, il  y a encore des élèves dans ce groupe."),
            this);
        return;
    }
    // Declining plays the failure sound and writes nothing.
    if (!MessageDialogs::Confirm(QStringLiteral("Êtes-vous sûr de vouloir supprimer le groupe d'élève \"") + nom
                                     + QStringLiteral("\" ?"),
                                 this)) {
        PlayFailureSound();
        return;
    }
    // The outcome is not used: whether deleted or refused, the list is reloaded below to show the
    // groups as stored.
    SaveFromForm([&] { GestionGroupeEleve::Supprimer(id, nom, m_session.Login); },
                 {.errorPrefix = failurePrefix, .parent = this});
    RafraichirtabGroupeEleve();
}

#include "moc_UnitGestionGroupeEleve.cpp"
