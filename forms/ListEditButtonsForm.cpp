/*
 * Adds the usual list and edit-panel buttons to a TListEditForm and wires each through
 * ConnectGuarded. AddListButtons and AddPanelButtons must run before LayOutList and
 * LayOutEditPanel, which read the button pointers they set. AddPanelButtons also needs the panel
 * from NewEditPanel. The panel's lower close asks before dropping typed work, then empties the
 * edits given by SetPanelEdits, returns to list mode at the height given to the constructor and
 * reloads.
 */
#include "forms/ListEditButtonsForm.h"
#include "forms/FormWidgets.h"

#include <QLineEdit>
#include <QPushButton>

TListEditButtonsForm::TListEditButtonsForm(int listHeight, QWidget* parent)
    : TListEditForm(parent), m_listHeight(listHeight)
{
}

void TListEditButtonsForm::BitBtnFermerHautClick()
{
    close();
}

void TListEditButtonsForm::BitBtnFermerBasClick()
{
    for (QLineEdit* edit : m_panelEdits)
        edit->clear();
    // Leaving edit mode enables the list controls again and hides the panel before the list is
    // reloaded.
    LeaveEditMode(m_listHeight);
    Rafraichirtab();
}

QPushButton* TListEditButtonsForm::addButton(QWidget* parent, const QString& name, const QString& caption,
                                             Handler click)
{
    QPushButton* button = NamedButton(parent, name, caption);
    ConnectGuarded(button, &QPushButton::clicked, this, std::move(click));
    return button;
}

void TListEditButtonsForm::AddListButtons(Handler nouveau, Handler modifier, Handler supprimer,
                                          const QString& supprimerName)
{
    BitBtnNouveau = addButton(this, QStringLiteral("BitBtnNouveau"), QStringLiteral("&Nouveau"),
                              std::move(nouveau));
    BitBtnModifier = addButton(this, QStringLiteral("BitBtnModifier"), QStringLiteral("&Modifier"),
                               std::move(modifier));
    BitBtnSupprimer = addButton(this, supprimerName, QStringLiteral("&Supprimer"), std::move(supprimer));
    BitBtnFermerHaut = addButton(this, QStringLiteral("BitBtnFermerHaut"), QStringLiteral("&Fermer"),
                                 [this] { BitBtnFermerHautClick(); });
}

void TListEditButtonsForm::AddPanelButtons(Handler valider, Handler annuler)
{
    QWidget* panel = EditPanel();
    BitBtnValider = addButton(panel, QStringLiteral("BitBtnValider"), QStringLiteral("&Valider"),
                              std::move(valider));
    BitBtnAnnuler = addButton(panel, QStringLiteral("BitBtnAnnuler"), QStringLiteral("&Annuler"),
                              std::move(annuler));
    BitBtnFermerBas = addButton(panel, QStringLiteral("BitBtnFermerBas"), QStringLiteral("Fe&rmer"),
                                [this] {
                                    if (UserAgreesToLeavePanel())
                                        BitBtnFermerBasClick();
                                });
}

void TListEditButtonsForm::LayOutEditPanel(QLayout* fields)
{
    TListEditForm::LayOutEditPanel(fields, {BitBtnValider, BitBtnAnnuler, BitBtnFermerBas});
}

QVBoxLayout* TListEditButtonsForm::LayOutList(TResultGrid* grid)
{
    return TListEditForm::LayOutList(grid, {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermerHaut});
}

void TListEditButtonsForm::SetWritable(bool writable)
{
    // The upper Fermer is left out, so a user who may not write can still close the form.
    for (QPushButton* button : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer})
        button->setEnabled(writable);
}

#include "moc_ListEditButtonsForm.cpp"
