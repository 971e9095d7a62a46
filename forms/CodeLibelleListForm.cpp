/*
 * Builds the shared list form of coded items with a label: four buttons under the grid, the three
 * write buttons enabled only when SetupRights grants the list's right to the session.
 * ShowEditDialog prepares an edit dialog, reading the current row and locking its code for a
 * modification, and shows it modally with a refresh hook. DeleteCurrentRow confirms, checks and
 * removes the current row inside SaveFromForm, then reloads the grid.
 */
#include "forms/CodeLibelleListForm.h"
#include "data/CVFonctions.h"
#include "data/SetupRights.h"
#include "forms/ApplicationTitle.h"
#include "forms/CodeLibelleDialog.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"

#include <QLineEdit>
#include <QPushButton>

TCodeLibelleListForm::TCodeLibelleListForm(const QString& gridName, const QList<TResultGrid::Column>& columns,
                                           const QString& right, const UserSession& session, QWidget* parent)
    : TGridButtonsForm(gridName, parent), m_session(session), m_mayChange(SetupRights::MayChange(session, right))
{
    resize(440, 320);
    Grid()->setColumns(columns);
    BitBtnNouveau = AddButton(QStringLiteral("BitBtnNouveau"), QStringLiteral("Nouveau"),
                              [this] { BitBtnNouveauClick(); });
    BitBtnModifier = AddButton(QStringLiteral("BitBtnModifier"), QStringLiteral("Modifier"),
                               [this] { BitBtnModifierClick(); });
    BitBtnSupprimer = AddButton(QStringLiteral("BitBtnSupprimer"), QStringLiteral("Supprimer"),
                                [this] { BitBtnSupprimerClick(); });
    BitBtnFermer = AddButton(QStringLiteral("BitBtnFermer"), QStringLiteral("Fermer"), [this] { close(); });
    // The right is read once, at construction, and Fermer stays enabled whatever it says.
    for (QPushButton* button : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer})
        button->setEnabled(m_mayChange);
}

void TCodeLibelleListForm::ShowEditDialog(TCodeLibelleDialog& dialog, bool edit, const QString& captionSuffix)
{
    dialog.Edit = edit;
    // The dialog's save follows the same right, so a user without it can look at an item but not
    // store it.
    dialog.BitBtnEnregistrer->setEnabled(m_mayChange);
    if (edit) {
        // The dialog shows the item as stored now, which its save compares with.
        if (!OpenRecordOrTell([&] { dialog.OpenRecord(Grid()->value("id").toInt()); }, [this] { RefreshGrid(); },
                              this))
            return;
        // A modification identifies the item by the code it shows, so the code cannot change.
        dialog.EditCode->setEnabled(false);
    }
    dialog.RefreshList = [this] { RefreshGrid(); };
    dialog.setWindowTitle(ApplicationTitle() + captionSuffix);
    ShowModal(dialog);
}

void TCodeLibelleListForm::DeleteCurrentRow(const Deletion& deletion)
{
    if (RefuseWhenEmpty(Grid(), MessageKind::Warning, this, deletion.noRow))
        return;
    // The question ends with the current row's label, a closing quote and a question mark.
    if (!MessageDialogs::Confirm(deletion.question + Grid()->text("libelle") + QStringLiteral("\" ?"), this)) {
        if (deletion.failureSoundOnNo)
            PlayFailureSound();
        return;
    }
    QString refusal;
    const auto deleteRow = [&] {
        // The check runs first; remove runs only when the check found nothing, and it may still
        // return a refusal of its own.
        refusal = deletion.check(Grid()->value("id").toInt());
        if (refusal.isEmpty())
            refusal = deletion.remove(Grid()->shownRow());
    };
    const FormSaveFailure told{.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"),
                               .parent = this,
                               .afterFailure = [this] { RefreshGrid(); }};
    // On failure the grid is refreshed through afterFailure and nothing more is done here.
    if (!SaveFromForm(deleteRow, told))
        return;
    // A refusal is not a failure here: its message is shown and the grid still reloads.
    if (refusal.isEmpty())
        PlaySuccessSound();
    else
        RefuseInput(refusal, MessageKind::Error, this);
    // The reload runs guarded, after both a deletion and a refusal.
    RunGuarded(this, [this] { RefreshGrid(); });
}

#include "moc_CodeLibelleListForm.cpp"
