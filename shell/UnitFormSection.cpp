/*
 * Lists the sections of the chosen year with their language and opens TFrmDlgSection modally to
 * add or modify one. The dialog's language combo is filled by TCLangue for the same year. The
 * dialog also receives a RefreshList callback so it can reload the grid. Deletion asks
 * ManageSection::CheckDelete and deletes only when the refusal is empty. As in the languages form,
 * the write buttons follow anneeActive.
 */
#include "shell/UnitFormSection.h"
#include "data/CVFonctions.h"
#include "data/UniteCLangue.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"
#include "shell/ApplicationTitle.h"
#include "shell/DlgSection.h"
#include "shell/FormWidgets.h"
#include "platform/ModalForms.h"
#include "shell/ResultGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TFormSection::TFormSection(const StructureSession& session, QWidget* parent)
    : TGridButtonsForm(QStringLiteral("DBGridSection"), parent),
      m_session(session),
      m_sections(session.annee)
{
    setObjectName(QStringLiteral("FormSection"));
    resize(440, 320);
    DBGridSection = Grid();
    DBGridSection->setColumns({{QStringLiteral("code"), QStringLiteral("Code"), 120},
                               {QStringLiteral("libelle"), QStringLiteral("Libellé"), 165},
                               {QStringLiteral("libelle_langue"), QStringLiteral("Langue"), 109}});
    BitBtnNouveau = AddButton(QStringLiteral("BitBtnNouveau"), QStringLiteral("Nouveau"),
                              [this] { BitBtnNouveauClick(); });
    BitBtnModifier = AddButton(QStringLiteral("BitBtnModifier"), QStringLiteral("Modifier"),
                               [this] { BitBtnModifierClick(); });
    BitBtnSupprimer = AddButton(QStringLiteral("BitBtnSupprimer"), QStringLiteral("Supprimer"),
                                [this] { BitBtnSupprimerClick(); });
    BitBtnFermer = AddButton(QStringLiteral("BitBtnFermer"), QStringLiteral("Fermer"), [this] { close(); });
    RefreshGrid();
    for (QPushButton* button : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer})
        button->setEnabled(session.anneeActive);
}

void TFormSection::RefreshGrid()
{
    DBGridSection->load(m_sections.List());
}

void TFormSection::BitBtnNouveauClick()
{
    TFrmDlgSection dialog(m_session.annee, this);
    dialog.Edit = false;
    TCLangue::LoadComboboxLangue(dialog.ComboBoxLangue, m_session.annee);
    // The combo is filled, then cleared, so a new section starts with no language picked.
    dialog.ComboBoxLangue->setCurrentIndex(-1);
    dialog.RefreshList = [this] { RefreshGrid(); };
    dialog.setWindowTitle(ApplicationTitle() + QStringLiteral(" - Nouvelle Section"));
    ShowModal(dialog);
}

void TFormSection::BitBtnModifierClick()
{
    if (DBGridSection->isEmpty()) {
        RefuseInput(QStringLiteral("Aucune ligne sélectionnée."), MessageKind::Warning, this);
        return;
    }
    TFrmDlgSection dialog(m_session.annee, this);
    dialog.Edit = true;
    dialog.EditCode->setText(DBGridSection->text("code"));
    dialog.EditCode->setEnabled(false);
    dialog.EditLibelle->setText(DBGridSection->text("libelle"));
    TCLangue::LoadComboboxLangue(dialog.ComboBoxLangue, m_session.annee);
    // The language is found by the row's id_langue value, then picked in the combo by its label.
    // When no language matches that id, the combo is left blank rather than showing its first
    // entry.
    const auto langue = TCLangue::FindById(m_session.annee, DBGridSection->value("id_langue").toInt());
    if (langue)
        SelectItemByText(dialog.ComboBoxLangue, langue->GetLibelle());
    else
        dialog.ComboBoxLangue->setCurrentIndex(-1);
    dialog.RefreshList = [this] { RefreshGrid(); };
    dialog.setWindowTitle(ApplicationTitle() + QStringLiteral(" - Gestion des sections - Modification"));
    ShowModal(dialog);
}

void TFormSection::BitBtnSupprimerClick()
{
    if (DBGridSection->isEmpty()) {
        RefuseInput(QStringLiteral("Vous devez sélectionner une section."), MessageKind::Warning, this);
        return;
    }
    if (!MessageDialogs::Confirm(QStringLiteral("Êtes-vous sûr de vouloir supprimer la section \"")
                                     + DBGridSection->text("libelle") + QStringLiteral("\" ?"),
                                 this)) {
        // Declining the confirmation plays the failure sound here, unlike the languages form,
        // which returns silently.
        PlayFailureSound();
        return;
    }
    try {
        // The id is read from a column that is not displayed. The refusal text is empty when the
        // section may be deleted.
        const int id = DBGridSection->value("id").toInt();
        const QString refusal = m_sections.CheckDelete(id);
        if (!refusal.isEmpty()) {
            RefuseInput(refusal, MessageKind::Error, this);
            return;
        }
        // Delete runs only after CheckDelete returned an empty refusal. Any AppError from either
        // call skips the reload below.
        m_sections.Delete(id);
        PlaySuccessSound();
        RefreshGrid();
    } catch (const AppError& error) {
        ShowSaveFailure(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"), error,
                        MessageKind::Error, this);
    }
}
