/*
 * The list form of the teaching languages, built on TCodeLibelleListForm with a code and label
 * grid and the Sections right for its write buttons. RefreshGrid reloads from ManageLangue; New
 * and Modify open TFrmDlgLangue through ShowEditDialog, its bool telling a modification. Deletion
 * goes through DeleteCurrentRow with ManageLangue's check and delete.
 */
#include "shell/structure/UnitFormLangue.h"
#include "data/SetupRights.h"
#include "forms/FormWidgets.h"
#include "shell/structure/DlgLangue.h"

TFormLangue::TFormLangue(const UserSession& session, QWidget* parent)
    : TCodeLibelleListForm(QStringLiteral("DBGridLangue"),
                           {{QStringLiteral("code"), QStringLiteral("Code"), 166},
                            {QStringLiteral("libelle"), QStringLiteral("Libellé"), 225}},
                           SetupRights::Sections, session, parent),
      m_langues(session)
{
    setObjectName(QStringLiteral("FormLangue"));
    DBGridLangue = Grid();
    RefreshGrid();
}

void TFormLangue::RefreshGrid()
{
    DBGridLangue->load(m_langues.List());
}

void TFormLangue::BitBtnNouveauClick()
{
    TFrmDlgLangue dialog(m_session, this);
    ShowEditDialog(dialog, false, QStringLiteral(" - Nouvelle Langue"));
}

void TFormLangue::BitBtnModifierClick()
{
    // With no row listed, Modify warns and opens no dialog.
    if (RefuseWhenEmpty(DBGridLangue, MessageKind::Warning, this))
        return;
    TFrmDlgLangue dialog(m_session, this);
    ShowEditDialog(dialog, true, QStringLiteral(" - Gestion des langues - Modification"));
}

void TFormLangue::BitBtnSupprimerClick()
{
    // The delete callback turns the grid row into the record as listed, so a language changed
    // since listing is refused rather than deleted.
    DeleteCurrentRow({QStringLiteral("Vous devez sélectionner une langue."),
                      QStringLiteral("Êtes-vous sûr de vouloir supprimer la langue \""), false,
                      [this](int id) { return m_langues.CheckDelete(id); },
                      [this](const SqlRow& row) { return m_langues.Delete(ManageLangue::Listed(row)); }});
}

#include "moc_UnitFormLangue.cpp"
