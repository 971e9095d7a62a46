/*
 * Lists the year's user accounts in a grid and lets a session allowed to edit the year create,
 * edit, activate or deactivate accounts and reset their passwords. The constructor builds the
 * search radio group, search edit, checkbox, grid and buttons, and wires each of the three filters
 * to RefreshDBGrid, which re-reads UserAccounts::List and refills the grid. Each refill ends in
 * ClientDataSet1AfterScroll, which sets the activate button's caption and enabled state and the
 * reset-password action from the current row. The new, modify and activate actions refresh the
 * grid afterwards, so the buttons follow the stored state.
 */
#include "shell/admin/ListeUtilisateursU.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/CVFonctions.h"
#include "data/AccountLogins.h"
#include "data/text/NameScripts.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "forms/FormSave.h"
#include "platform/sql/AppError.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/RadioGroupBox.h"
#include "shell/admin/AccountRefusal.h"
#include "shell/admin/EnregUserU.h"
#include "shell/admin/ResetPwdU.h"
#include "shell/admin/UserAccounts.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

// Grid column indices, in the order of the header labels and of the field names read in
// RefreshDBGrid; EtatColumn and the columns after it are centred.
enum UserColumn { LoginColumn, NomColumn, EtatColumn, EnseignantColumn };

// The text an "etat" cell holds for an active account; ClientDataSet1AfterScroll compares the
// current row's state cell with it to choose between "Désactiver" and "Activer".
const QString yes = QStringLiteral("Oui");

} // namespace

TListeUtilisateurs::TListeUtilisateurs(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("ListeUtilisateurs"));
    SetFormBackground(this);
    resize(560, 460);

    RadioGroupRecherche = new RadioGroupBox(QStringLiteral("Recherche"),
                                            {QStringLiteral("Login"), QStringLiteral("Nom")},
                                            Qt::Horizontal, this);
    RadioGroupRecherche->setObjectName(QStringLiteral("RadioGroupRecherche"));
    // Index 0 is the login search; RefreshDBGrid passes ItemIndex() == 0 as the first argument of
    // UserAccounts::List.
    RadioGroupRecherche->SetItemIndex(0);
    EditRecherche = new QLineEdit(this);
    UnsavedWorkGuard::NotWork(EditRecherche);  // a search: no work to keep
    EditRecherche->setObjectName(QStringLiteral("EditRecherche"));
    CheckBoxActifInactif = new QCheckBox(QStringLiteral("Afficher les utilisateurs actif"), this);
    CheckBoxActifInactif->setObjectName(QStringLiteral("CheckBoxActifInactif"));
    // Its state goes to UserAccounts::List as the third argument on every refresh.
    CheckBoxActifInactif->setChecked(true);

    // Four columns, one per UserColumn value.
    DBGrid1 = new QTableWidget(0, 4, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Login"), QStringLiteral("Nom"),
                                        QStringLiteral("Actif"), QStringLiteral("Enseignant")});
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Pixel widths, one per column in UserColumn order.
    const int widths[] = {100, 220, 50, 90};
    for (int column = 0; column < 4; ++column)
        DBGrid1->setColumnWidth(column, widths[column]);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Nothing is edited in place; every change goes through the buttons or the pop-up menu.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    // With ActionsContextMenu a right click shows the grid's actions, here only MenuItemResetPwd.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    MenuItemResetPwd = new QAction(QStringLiteral("Réinitialiser le mot de passe"), DBGrid1);
    MenuItemResetPwd->setObjectName(QStringLiteral("MenuItemResetPwd"));
    DBGrid1->addAction(MenuItemResetPwd);

    // Logins an earlier version stored that read as one: shown, never merged.
    LabelLoginsJumeaux = new QLabel(this);
    LabelLoginsJumeaux->setObjectName(QStringLiteral("LabelLoginsJumeaux"));
    LabelLoginsJumeaux->setWordWrap(true);
    LabelLoginsJumeaux->setStyleSheet(QStringLiteral("color: #a00000"));

    ButtonNouveau = NamedButton(this, QStringLiteral("ButtonNouveau"), QStringLiteral("Nouveau"));
    ButtonModifier = NamedButton(this, QStringLiteral("ButtonModifier"),
                                 QStringLiteral("Modifier"));
    ButtonActiverDesactiver = NamedButton(this, QStringLiteral("ButtonActiverDesactiver"),
                                          QStringLiteral("Désactiver"));
    ButtonFermer = NamedButton(this, QStringLiteral("ButtonFermer"), QStringLiteral("Fermer"));

    auto* search = new QHBoxLayout;
    search->addWidget(RadioGroupRecherche);
    search->addWidget(EditRecherche, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonNouveau);
    buttons->addWidget(ButtonModifier);
    buttons->addWidget(ButtonActiverDesactiver);
    buttons->addStretch();
    buttons->addWidget(ButtonFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(CheckBoxActifInactif);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(LabelLoginsJumeaux);
    layout->addLayout(buttons);

    connect(RadioGroupRecherche, &RadioGroupBox::ItemClicked, this,
            &TListeUtilisateurs::RadioGroupRechercheClick);
    connect(EditRecherche, &QLineEdit::textChanged, this, &TListeUtilisateurs::EditRechercheChange);
    connect(CheckBoxActifInactif, &QCheckBox::clicked, this,
            &TListeUtilisateurs::CheckBoxActifInactifClick);
    // currentCellChanged fires on every move of the current cell; its row and column arguments are
    // dropped, since the slot takes none, and the slot reads the current row itself.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this,
            &TListeUtilisateurs::ClientDataSet1AfterScroll);
    connect(ButtonNouveau, &QPushButton::clicked, this, &TListeUtilisateurs::ButtonNouveauClick);
    connect(ButtonModifier, &QPushButton::clicked, this, &TListeUtilisateurs::ButtonModifierClick);
    connect(ButtonActiverDesactiver, &QPushButton::clicked, this,
            &TListeUtilisateurs::ButtonActiverDesactiverClick);
    // Fermer closes at once, with no check of unsaved work.
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(MenuItemResetPwd, &QAction::triggered, this, &TListeUtilisateurs::MenuItemResetPwdClick);
}

// Every button and action that writes is gated by this one flag, tested again on each refresh and
// each row change.
bool TListeUtilisateurs::mayChange() const
{
    return m_session.CanEditArchive;
}

// Builds one group per set of twin logins, each login shown through NameScripts::ShownCode between
// « and ». For example twins {a, b} and {c, d} give "« a », « b » ; « c », « d »" in the label.
void TListeUtilisateurs::showTwinLogins()
{
    QStringList groups;
    try {
        for (const QStringList& twins : AccountLogins::Twins()) {
            QStringList shown;
            for (const QString& login : twins)
                shown.append(QStringLiteral("« ") + NameScripts::ShownCode(login) + QStringLiteral(" »"));
            groups.append(shown.join(QStringLiteral(", ")));
        }
    } catch (const AppError&) {
        // The list itself tells a server that does not answer.
    }
    // The label is hidden when no group was gathered, which also covers Twins() throwing before it
    // returned any.
    LabelLoginsJumeaux->setVisible(!groups.isEmpty());
    LabelLoginsJumeaux->setText(
        QStringLiteral("Des comptes enregistrés par une version précédente ont des logins qui se lisent comme un "
                       "seul : %1. Chacun garde son login et ses droits ; vérifiez qui les utilise et désactivez "
                       "celui qui n'a pas lieu d'être.")
            .arg(groups.join(QStringLiteral(" ; "))));
}

// An empty string when no row is current: currentRow() is then -1 and item() returns null.
QString TListeUtilisateurs::currentText(int column) const
{
    const QTableWidgetItem* item = DBGrid1->item(DBGrid1->currentRow(), column);
    return item ? item->text() : QString();
}

// Reads the Qt::UserRole data, the stored login, not the shown text, which for a look-alike login
// is its ShownCode form.
QString TListeUtilisateurs::currentLogin() const
{
    const QTableWidgetItem* item = DBGrid1->item(DBGrid1->currentRow(), LoginColumn);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TListeUtilisateurs::RefreshDBGrid()
{
    SqlResult rows;
    try {
        rows = UserAccounts::List(RadioGroupRecherche->ItemIndex() == 0, EditRecherche->text(),
                                  CheckBoxActifInactif->isChecked());
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
    {
        // Blocks currentCellChanged while the grid is rebuilt, so ClientDataSet1AfterScroll runs
        // once at the end, not on each intermediate state.
        const QSignalBlocker blocker(DBGrid1);
        // Setting the count to 0 first deletes every old item before the new rows are sized.
        DBGrid1->setRowCount(0);
        DBGrid1->setRowCount(rows.size());
        // Result field names read for each column, in UserColumn order.
        const char* columns[] = {"login", "nom", "etat", "ENSEIGNANT"};
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < 4; ++column) {
                const QString text = rows.text(row, QLatin1String(columns[column]));
                // A look-alike login shows its codes; the item keeps the login itself.
                auto* item = new QTableWidgetItem(column == LoginColumn ? NameScripts::ShownCode(text) : text);
                // Every item keeps its raw text, though only the login column's is read back, by
                // currentLogin.
                item->setData(Qt::UserRole, text);
                if (column >= EtatColumn)
                    item->setTextAlignment(Qt::AlignCenter);
                DBGrid1->setItem(row, column, item);
            }
        }
        // The first row becomes current, or none when the list is empty; with signals blocked, the
        // explicit call below updates the buttons.
        DBGrid1->setCurrentCell(rows.isEmpty() ? -1 : 0, 0);
    }
    showTwinLogins();
    ButtonNouveau->setEnabled(mayChange());
    // Modifier needs a current row, Nouveau does not.
    ButtonModifier->setEnabled(mayChange() && !rows.isEmpty());
    ClientDataSet1AfterScroll();
}

void TListeUtilisateurs::ClientDataSet1AfterScroll()
{
    const QString login = currentLogin();
    // other excludes the session's own login, so a user can neither deactivate himself nor reset
    // his own password here.
    const bool other = !login.isEmpty() && login != m_session.Login;
    const bool active = currentText(EtatColumn) == yes;
    ButtonActiverDesactiver->setEnabled(mayChange() && other);
    // "Activer" only when a row is current and its state is not "Oui"; with no row the caption
    // falls back to "Désactiver", the button being disabled anyway.
    ButtonActiverDesactiver->setText(active || login.isEmpty() ? QStringLiteral("Désactiver")
                                                               : QStringLiteral("Activer"));
    // A password is reset only for another account that is active.
    MenuItemResetPwd->setEnabled(mayChange() && other && active);
}

void TListeUtilisateurs::ButtonActiverDesactiverClick()
{
    const QString login = currentLogin();
    // The enabled test is repeated so a call that does not come from the button keeps the same
    // rules.
    if (login.isEmpty() || !ButtonActiverDesactiver->isEnabled())
        return;
    if (RefusedByAuthority(m_session.Login, login, {}, this))
        return;
    // The direction comes from the caption ClientDataSet1AfterScroll chose for the current row.
    const bool activate = ButtonActiverDesactiver->text() == QLatin1String("Activer");
    const QString question = activate ? QStringLiteral("Voulez-vous activer l'utilisateur ")
                                      : QStringLiteral("Voulez-vous désactiver l'utilisateur ");
    if (!MessageDialogs::Confirm(question + login + QStringLiteral(" ?"), this))
        return;
    const bool saved = SaveFromForm([&] { UserAccounts::SetActive(login, activate, m_session.Login); },
                                    {QStringLiteral("Une erreur est survenue. Opération annulée.\r"), this,
                                     MessageKind::Plain});
    if (saved)
        PlaySuccessSound();
    // The grid is refreshed whether or not the save succeeded, so it shows the state as stored.
    RefreshDBGrid();
}

void TListeUtilisateurs::ButtonNouveauClick()
{
    TEnregUser form(m_session.Login, this);
    form.setWindowTitle(ApplicationTitle()
                        + QStringLiteral(" - Enregistrement d'un nouvel utilisateur"));
    ShowModal(form);
    // Refreshed after the modal form closes, whatever it did.
    RefreshDBGrid();
}

void TListeUtilisateurs::ButtonModifierClick()
{
    const QString login = currentLogin();
    if (login.isEmpty())
        return;
    TEnregUser form(m_session.Login, this);
    // When OpenRecordOrTell returns false the form is never shown; it is handed RefreshDBGrid as
    // its callback.
    if (!OpenRecordOrTell([&] { form.ShowExistingAccount(login); }, [this] { RefreshDBGrid(); }, this))
        return;
    form.setWindowTitle(ApplicationTitle() + QStringLiteral(" - Modification d'un utilisateur"));
    ShowModal(form);
    RefreshDBGrid();
}

void TListeUtilisateurs::MenuItemResetPwdClick()
{
    const QString login = currentLogin();
    // The same guards as activation: a current row, the action enabled, and no refusal by
    // authority.
    if (login.isEmpty() || !MenuItemResetPwd->isEnabled()
        || RefusedByAuthority(m_session.Login, login, {}, this))
        return;
    TFormResetPwd form(this, login, m_session.Login);
    // No grid refresh follows the reset.
    ShowModal(form);
}

void TListeUtilisateurs::RadioGroupRechercheClick()
{
    {
        // Clearing under a blocker keeps textChanged from starting a second refresh, so the grid
        // reloads once, in the new mode with an empty search.
        const QSignalBlocker blocker(EditRecherche);
        EditRecherche->clear();
    }
    RefreshDBGrid();
}

void TListeUtilisateurs::CheckBoxActifInactifClick()
{
    RefreshDBGrid();
}

void TListeUtilisateurs::EditRechercheChange()
{
    // Runs on every change of the text, so each keystroke re-reads the list.
    RefreshDBGrid();
}

#include "moc_ListeUtilisateursU.cpp"
