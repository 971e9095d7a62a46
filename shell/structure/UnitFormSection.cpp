/*
 * The list form of the school's sections, showing code, label and the label of the section's
 * language, with the Sections right governing its write buttons. RefreshGrid reloads from
 * ManageSection.List. New and Modify open TFrmDlgSection after loading its language combo with the
 * active year's languages; deletion goes through DeleteCurrentRow with ManageSection's check and
 * delete.
 */
#include "shell/structure/UnitFormSection.h"
#include "data/entities/UniteCLangue.h"
#include "data/SetupRights.h"
#include "forms/FormWidgets.h"
#include "shell/structure/DlgSection.h"

#include <QComboBox>

TFormSection::TFormSection(const UserSession& session, QWidget* parent)
    : TCodeLibelleListForm(QStringLiteral("DBGridSection"),
                           {{QStringLiteral("code"), QStringLiteral("Code"), 120},
                            {QStringLiteral("libelle"), QStringLiteral("Libellé"), 165},
                            {QStringLiteral("libelle_langue"), QStringLiteral("Langue"), 109}},
                           SetupRights::Sections, session, parent),
      m_sections(session)
{
    setObjectName(QStringLiteral("FormSection"));
    DBGridSection = Grid();
    RefreshGrid();
}

void TFormSection::RefreshGrid()
{
    DBGridSection->load(m_sections.List());
}

void TFormSection::BitBtnNouveauClick()
{
    TFrmDlgSection dialog(m_session, this);
    // The languages come from the session's year, the one the section belongs to.
    TCLangue::LoadComboboxLangue(dialog.ComboBoxLangue, m_session.Annee);
    // A new section starts with no language chosen, so the user must pick one.
    dialog.ComboBoxLangue->setCurrentIndex(-1);
    ShowEditDialog(dialog, false, QStringLiteral(" - Nouvelle Section"));
}

void TFormSection::BitBtnModifierClick()
{
    if (RefuseWhenEmpty(DBGridSection, MessageKind::Warning, this))
        return;
    TFrmDlgSection dialog(m_session, this);
    // The combo is filled before ShowEditDialog so the dialog can show the section's language
    // among the items.
    TCLangue::LoadComboboxLangue(dialog.ComboBoxLangue, m_session.Annee);
    ShowEditDialog(dialog, true, QStringLiteral(" - Gestion des sections - Modification"));
}

void TFormSection::BitBtnSupprimerClick()
{
    DeleteCurrentRow({QStringLiteral("Vous devez sélectionner une section."),
                      QStringLiteral("Êtes-vous sûr de vouloir supprimer la section \""), true,
                      [this](int id) { return m_sections.CheckDelete(id); },
                      [this](const SqlRow& row) { return m_sections.Delete(ManageSection::Listed(row)); }});
}

#include "moc_UnitFormSection.cpp"
