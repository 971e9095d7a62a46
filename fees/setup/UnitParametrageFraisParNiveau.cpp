/*
 * Shows and edits which fees a level carries: the user picks a section, then one of its levels,
 * and the grid lists that level's fees. Rafraichirtab is the one place that reads the level. It
 * keeps the level's links as read in m_liensLus and loads the grid, sorted by Trich and Trisens.
 * Attaching goes through the add dialog, which is handed that same read; withdrawing passes it to
 * RetirerFrais, so each change is compared with what the list showed. Reloads after a change or a
 * failure go through ComboBoxNiveauChange, which turns a server error into a closed grid and a
 * message.
 */
#include "fees/setup/UnitParametrageFraisParNiveau.h"
#include "data/CVFonctions.h"
#include "data/entities/UniteCFrais.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"
#include "forms/FeeSetupGrid.h"
#include "fees/setup/FeeSetupModal.h"
#include "forms/FormSave.h"
#include "forms/FeeSetupTexts.h"
#include "forms/FeeSetupWidgets.h"
#include "fees/setup/ParametrageFraisParNiveau.h"
#include "fees/setup/UnitAddFraisToNiveau.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormParametrageFraisParNiveau::TFormParametrageFraisParNiveau(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormParametrageFraisParNiveau"));
    ComboBoxSection = NewFeeComboBox(this, QStringLiteral("ComboBoxSection"));
    ComboBoxNiveau = NewFeeComboBox(this, QStringLiteral("ComboBoxNiveau"));
    DBGridFrais = new TFeeSetupGrid(this, QStringLiteral("DBGridFrais"));
    // The withdrawal reads the current row's id, a value the rows carry though no column shows it.
    DBGridFrais->SetColumns({{QStringLiteral("libelle"), QStringLiteral("Intitullé"), 220},
                             {QStringLiteral("montant"), QStringLiteral("Montant"), 120,
                              TFeeSetupGrid::Format::Amount},
                             {QStringLiteral("priorite"), QStringLiteral("Priorité"), 70,
                              TFeeSetupGrid::Format::Number},
                             {QStringLiteral("optionnel"), QStringLiteral("Optionnel"), 70}});
    BitBtnAjouter = NewFeeButton(this, QStringLiteral("BitBtnAjouter"), QStringLiteral("&Ajouter"));
    BitBtnRetirer = NewFeeButton(this, QStringLiteral("BitBtnRetirer"), QStringLiteral("&Retirer"));
    BitBtnFermer = NewFeeButton(this, QStringLiteral("BitBtnFermer"), QStringLiteral("&Fermer"));

    auto* choices = new QGridLayout;
    choices->addWidget(NewFeeLabel(this, QStringLiteral("Section :")), 0, 0);
    choices->addWidget(ComboBoxSection, 0, 1);
    choices->addWidget(NewFeeLabel(this, QStringLiteral("Niveau :")), 1, 0);
    choices->addWidget(ComboBoxNiveau, 1, 1);
    choices->setColumnStretch(1, 1);
    QHBoxLayout* buttons = NewFeeButtonRow({BitBtnAjouter, BitBtnRetirer, BitBtnFermer});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(DBGridFrais);
    layout->addLayout(buttons);
    resize(540, 420);

    // The user's choices only: filling a list does not count as a change.
    connect(ComboBoxSection, &QComboBox::activated, this, [this] { ComboBoxSectionChange(); });
    connect(ComboBoxNiveau, &QComboBox::activated, this, [this] { ComboBoxNiveauChange(); });
    connect(BitBtnAjouter, &QPushButton::clicked, this, [this] { BitBtnAjouterClick(); });
    connect(BitBtnRetirer, &QPushButton::clicked, this, [this] { BitBtnRetirerClick(); });
    // Fermer closes without asking: each attachment or withdrawal is stored as soon as it is made.
    connect(BitBtnFermer, &QPushButton::clicked, this, [this] { close(); });
}

std::unique_ptr<TFormParametrageFraisParNiveau> TFormParametrageFraisParNiveau::Prepare(
    const UserSession& session, QWidget* parent)
{
    auto form = std::make_unique<TFormParametrageFraisParNiveau>(session, parent);
    TCSection::LoadCombobox(form->ComboBoxSection, session.Annee, false);
    // With no section the opening ends here. The form is destroyed with its unique_ptr and the
    // caller gets null.
    if (form->ComboBoxSection->count() == 0) {
        MessageDialogs::Warning(QStringLiteral("Opération annulée : Ancune section enregistrée."), parent);
        return nullptr;
    }
    // activated fires only on a user's choice, so the first level's fees are loaded by the
    // explicit call below, not through the signal.
    form->ComboBoxSection->setCurrentIndex(0);
    const auto section = Entity::CurrentObject<TCSection>(form->ComboBoxSection);
    TCNiveau::LoadComboNiveauBySection(form->ComboBoxNiveau, session.Annee, section->GetId());
    // With no level, the grid stays unloaded and m_liensLus stays empty, so a withdrawal is
    // refused until a level is chosen.
    if (form->ComboBoxNiveau->count() > 0)
        form->ComboBoxNiveauChange();
    form->setWindowTitle(FeeSetupCaption(QStringLiteral(" - Paramètrage des frais par niveau")));
    return form;
}

// The level is whichever one the list holds as current. The links read here are what the add
// dialog and RetirerFrais later compare with.
void TFormParametrageFraisParNiveau::Rafraichirtab()
{
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    // No level is chosen, as with a section that has no levels. The read is dropped and the grid
    // closed, so BitBtnRetirerClick finds no read and refuses.
    if (!niveau) {
        m_liensLus.reset();
        DBGridFrais->Close();
        return;
    }
    // The links are read first, then the grid is loaded; a failure in either goes to the caller's
    // catch, which closes the grid.
    m_liensLus = ParametrageFraisParNiveau::LiensDuNiveau(niveau->GetCode());
    DBGridFrais->Load(ParametrageFraisParNiveau::FraisDuNiveau(niveau->GetCode(), Trich, Trisens));
}

void TFormParametrageFraisParNiveau::ComboBoxSectionChange()
{
    // If the section cannot be found, the level list is not refilled, but the grid is still
    // refreshed from the list as it stands.
    try {
        const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection);
        if (section)
            TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, m_session.Annee, section->GetId());
        Rafraichirtab();
    } catch (const AppError& error) {
        showError(error.message());
    }
}

void TFormParametrageFraisParNiveau::ComboBoxNiveauChange()
{
    try {
        Rafraichirtab();
    } catch (const AppError& error) {
        showError(error.message());
    }
}

// Saving happens inside the add dialog, which offers only the fees not yet on this level.
void TFormParametrageFraisParNiveau::BitBtnAjouterClick()
{
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    if (!niveau) {
        MessageDialogs::Plain(QStringLiteral("Aucun niveau sélectionné"), this);
        return;
    }
    try {
        TFormAddFraisToNiveau dialog(m_session.Annee, this);
        dialog.CNiveau = niveau;
        // The dialog gets the links as read here, so its save compares with what the grid shows.
        dialog.LiensLus = m_liensLus;
        dialog.Login = m_session.Login;
        TCFrais::LoadComboBoxFraisNotInNiveau(dialog.ComboBoxFrais, niveau->GetCode(), m_session.Annee, false);
        // Every fee of the year is already on the level, so the dialog is never shown.
        if (dialog.ComboBoxFrais->count() == 0) {
            MessageDialogs::Warning(QStringLiteral("Pas de nouveau frais à ajouter a ce niveau."), this);
            return;
        }
        // The optional flag starts cleared and editable for each new attachment.
        dialog.CheckBoxOptionnel->setChecked(false);
        dialog.CheckBoxOptionnel->setEnabled(true);
        dialog.setWindowTitle(FeeSetupCaption(QStringLiteral(" -- Liste des frais")));
        ShowFeeSetupModal(dialog);
        // The grid is reloaded whether the dialog saved or was closed, so the grid and m_liensLus
        // match the server again.
        Rafraichirtab();
    } catch (const AppError& error) {
        showError(error.message());
    }
}

void TFormParametrageFraisParNiveau::BitBtnRetirerClick()
{
    const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
    // The withdrawal is refused without a current row, a chosen level, or a read of its links.
    if (DBGridFrais->IsEmpty() || !niveau || !m_liensLus) {
        MessageDialogs::Plain(QStringLiteral("Pas de frais sélectionné"), this);
        return;
    }
    const int idFrais = DBGridFrais->Value(QStringLiteral("id")).toInt();
    // outcome is changed only by RetirerFrais and is read only after SaveFromForm reports success.
    auto outcome = ParametrageFraisParNiveau::Retrait::Supprime;
    const auto withdraw = [&] {
        outcome = ParametrageFraisParNiveau::RetirerFrais(idFrais, niveau->GetCode(), m_session.Annee, m_session.Login,
                                                          *m_liensLus);
    };
    // On failure the list shows the level's fees as stored now, as the message says.
    const FormSaveFailure told{.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"),
                               .parent = this,
                               .afterFailure = [this] { ComboBoxNiveauChange(); },
                               .failureSound = false};
    if (!SaveFromForm(withdraw, told))
        return;
    // A valid payment on the fee keeps it on the level. RetirerFrais reports this as an outcome
    // rather than an error, so the grid is left as it is.
    if (outcome == ParametrageFraisParNiveau::Retrait::VersementsValides) {
        MessageDialogs::Warning(QStringLiteral("Il y a des Versements VALIDES pour ce Frais dans ce niveau. "
                                               "Impossible de le retirer du niveau."),
                                this);
        return;
    }
    PlaySuccessSound();
    // On success the level is reloaded, so the row disappears and m_liensLus holds the new state.
    ComboBoxNiveauChange();
}

void TFormParametrageFraisParNiveau::showError(const QString& message)
{
    // Closing the grid first leaves no stale rows under the error message.
    DBGridFrais->Close();
    MessageDialogs::Error(message, this);
}

#include "moc_UnitParametrageFraisParNiveau.cpp"
