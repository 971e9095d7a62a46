/*
 * Lists the teaching languages of the chosen year in a grid with New, Modify, Delete and Close
 * buttons. New and Modify open TFrmDlgLangue modally and give it a RefreshList callback, so the
 * dialog itself triggers the grid reload. Deletion asks ManageLangue::CheckDelete first and calls
 * Delete only when no refusal comes back. The three write buttons follow anneeActive, so another
 * year opens read-only.
 */
#include "shell/UnitFormLangue.h"
#include "data/CVFonctions.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"
#include "shell/ApplicationTitle.h"
#include "shell/DlgLangue.h"
#include "shell/FormWidgets.h"
#include "platform/ModalForms.h"
#include "shell/ResultGrid.h"

#include <QLineEdit>
#include <QPushButton>

TFormLangue::TFormLangue(const StructureSession& session, QWidget* parent)
    : TGridButtonsForm(QStringLiteral("DBGridLangue"), parent),
      m_session(session),
      m_langues(session.annee)
{
    setObjectName(QStringLiteral("FormLangue"));
    resize(440, 320);
    DBGridLangue = Grid();
    DBGridLangue->setColumns({{QStringLiteral("code"), QStringLiteral("Code"), 166},
                              {QStringLiteral("libelle"), QStringLiteral("Libellé"), 225}});
    BitBtnNouveau = AddButton(QStringLiteral("BitBtnNouveau"), QStringLiteral("Nouveau"),
                              [this] { BitBtnNouveauClick(); });
    BitBtnModifier = AddButton(QStringLiteral("BitBtnModifier"), QStringLiteral("Modifier"),
                               [this] { BitBtnModifierClick(); });
    BitBtnSupprimer = AddButton(QStringLiteral("BitBtnSupprimer"), QStringLiteral("Supprimer"),
                                [this] { BitBtnSupprimerClick(); });
    BitBtnFermer = AddButton(QStringLiteral("BitBtnFermer"), QStringLiteral("Fermer"), [this] { close(); });
    // The grid is filled regardless of the year, so a read-only year still shows its languages.
    RefreshGrid();
    // Close stays enabled in every case; only the three write buttons depend on anneeActive.
    for (QPushButton* button : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer})
        button->setEnabled(session.anneeActive);
}

void TFormLangue::RefreshGrid()
{
    DBGridLangue->load(m_langues.List());
}

void TFormLangue::BitBtnNouveauClick()
{
    TFrmDlgLangue dialog(m_session.annee, this);
    dialog.Edit = false;
    // The reload is left to the dialog through this callback; the form does not reload after
    // ShowModal returns.
    dialog.RefreshList = [this] { RefreshGrid(); };
    dialog.setWindowTitle(ApplicationTitle() + QStringLiteral(" - Nouvelle Langue"));
    ShowModal(dialog);
}

void TFormLangue::BitBtnModifierClick()
{
    if (DBGridLangue->isEmpty()) {
        RefuseInput(QStringLiteral("Aucune ligne sélectionnée."), MessageKind::Warning, this);
        return;
    }
    TFrmDlgLangue dialog(m_session.annee, this);
    dialog.Edit = true;
    // The selected row's code is shown but locked, so a modification can change only the label.
    dialog.EditCode->setText(DBGridLangue->text("code"));
    dialog.EditCode->setEnabled(false);
    dialog.EditLibelle->setText(DBGridLangue->text("libelle"));
    dialog.RefreshList = [this] { RefreshGrid(); };
    dialog.setWindowTitle(ApplicationTitle() + QStringLiteral(" - Gestion des langues - Modification"));
    ShowModal(dialog);
}

void TFormLangue::BitBtnSupprimerClick()
{
    if (DBGridLangue->isEmpty()) {
        RefuseInput(QStringLiteral("Vous devez sélectionner une langue."), MessageKind::Warning, this);
        return;
    }
    if (!MessageDialogs::Confirm(QStringLiteral("Êtes-vous sûr de vouloir supprimer la langue \"")
                                     + DBGridLangue->text("libelle") + QStringLiteral("\" ?"),
                                 this))
        return;
    try {
        // The id comes from a grid column that is not among the displayed ones. CheckDelete
        // returns an empty string when deletion is allowed, otherwise the message to show.
        const int id = DBGridLangue->value("id").toInt();
        const QString refusal = m_langues.CheckDelete(id);
        if (!refusal.isEmpty()) {
            RefuseInput(refusal, MessageKind::Error, this);
            return;
        }
        m_langues.Delete(id);
        PlaySuccessSound();
        RefreshGrid();
    } catch (const AppError& error) {
        ShowSaveFailure(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"), error,
                        MessageKind::Error, this);
    }
}
