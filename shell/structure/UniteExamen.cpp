/*
 * Lists the official exams in a single-column grid and lets the user create, modify or delete
 * them. Créer and Modifier open TFormEditExamen modally, and the grid is reloaded once the dialog
 * closes, so whatever it stored shows at once. Supprimer hands a check, a delete and the reload to
 * DeleteNumberedRow. The three write buttons follow the session's CanEditArchive flag.
 */
#include "shell/structure/UniteExamen.h"
#include "data/KVDataModuleU.h"
#include "forms/ApplicationTitle.h"
#include "forms/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ResultGrid.h"
#include "shell/structure/UniteEditExamen.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString examDialogCaption = QStringLiteral(" -- Enregistrer des examens");

} // namespace

TFormExamen::TFormExamen(const UserSession& session, QWidget* parent)
    : TGridButtonsForm(QStringLiteral("DBGrid1"), parent), m_examens(session.Login), m_login(session.Login)
{
    setObjectName(QStringLiteral("FormExamen"));
    resize(400, 320);
    DBGrid1 = Grid();
    DBGrid1->setColumns({{QStringLiteral("nom"), QStringLiteral("Nom"), 120}});
    BitBtn1 = AddButton(QStringLiteral("BitBtn1"), QStringLiteral("Créer"), [this] { BitBtn1Click(); });
    BitBtn2 = AddButton(QStringLiteral("BitBtn2"), QStringLiteral("Modifier"), [this] { BitBtn2Click(); });
    BitBtn4 = AddButton(QStringLiteral("BitBtn4"), QStringLiteral("Supprimer"), [this] { BitBtn4Click(); });
    BitBtn3 = AddButton(QStringLiteral("BitBtn3"), QStringLiteral("Fermer"), [this] { close(); });
    RafraichGrid();
    // Only Créer, Modifier and Supprimer are gated; Fermer stays usable so a read-only user can
    // still leave.
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn4})
        button->setEnabled(session.CanEditArchive);
}

void TFormExamen::RafraichGrid()
{
    DBGrid1->load(m_examens.List());
}

void TFormExamen::BitBtn1Click()
{
    TFormEditExamen dialog(m_login, this);
    dialog.Edit = false;
    dialog.setWindowTitle(ApplicationTitle() + examDialogCaption);
    ShowModal(dialog);
    // Reloaded whether or not anything was saved, since the dialog may store several exams in one
    // opening.
    RafraichGrid();
}

void TFormExamen::BitBtn2Click()
{
    if (RefuseWhenEmpty(DBGrid1, MessageKind::Plain, this))
        return;
    TFormEditExamen dialog(m_login, this);
    // Charger reads the exam by the row's num; when OpenRecordOrTell returns false the dialog is
    // never shown.
    if (!OpenRecordOrTell([&] { dialog.Charger(DBGrid1->value("num").toInt()); }, [this] { RafraichGrid(); }, this))
        return;
    KVDataModule->CloseAllDataSet();
    dialog.setWindowTitle(ApplicationTitle() + examDialogCaption);
    ShowModal(dialog);
    RafraichGrid();
}

void TFormExamen::BitBtn4Click()
{
    // The pre-check is keyed by the row's num alone, while the delete is built from the whole
    // shown row.
    DeleteNumberedRow([this](int num) { return m_examens.CheckDelete(num); },
                      [this](const SqlRow& row) { return m_examens.Delete(ManageExamen::Listed(row)); },
                      [this] { RafraichGrid(); });
}

#include "moc_UniteExamen.cpp"
