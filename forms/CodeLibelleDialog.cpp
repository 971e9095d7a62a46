/*
 * Builds and runs the edit dialog of a coded item with a label. The constructor builds the two
 * fields and the buttons. OpenRecord reads the stored item and remembers what the fields show.
 * Enregistrer runs saveTyped through TypedWorkSave. saveTyped refuses a missing code or label, a
 * failing subclass check or a duplicate, then writes through SaveFromForm. showSaved then closes a
 * modification or empties a creation for the next item, and both a refusal and the dialog's end
 * close every dataset of KVDataModule.
 */
#include "forms/CodeLibelleDialog.h"
#include "forms/ColumnLimits.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "forms/FormSave.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCodeLibelleDialog::TCodeLibelleDialog(Texts texts, QWidget* parent)
    : QDialog(parent), m_texts(std::move(texts)), m_fields(new QFormLayout), m_save(this)
{
    LabelCode = NamedLabel(this, QStringLiteral("LabelCode"), QStringLiteral("Code : "));
    BitBtnEnregistrer = NamedButton(this, QStringLiteral("BitBtnEnregistrer"), QStringLiteral("&Enregistrer"));
    BitBtnFermer = NamedButton(this, QStringLiteral("BitBtnFermer"), QStringLiteral("&Fermer"));
    EditCode = NamedEdit(this, QStringLiteral("EditCode"));
    SetUpperCaseTyping(EditCode);
    LabelLibelle = NamedLabel(this, QStringLiteral("LabelLibelle"), QStringLiteral("Libellé : "));
    EditLibelle = NamedEdit(this, QStringLiteral("EditLibelle"));
    // The texts' table names the columns: with table "langue", EditCode is limited to the length
    // of langue.code.
    LimitToColumn(EditCode, m_texts.table + QStringLiteral(".code"));
    LimitToColumn(EditLibelle, m_texts.table + QStringLiteral(".libelle"));
    m_fields->addRow(LabelCode, EditCode);
    m_fields->addRow(LabelLibelle, EditLibelle);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    layout->addLayout(RightButtonRow({BitBtnEnregistrer, BitBtnFermer}));
    resize(380, 160);

    ConnectGuarded(BitBtnEnregistrer, &QPushButton::clicked, this, [this] { BitBtnEnregistrerClick(); });
    ConnectGuarded(BitBtnFermer, &QPushButton::clicked, this, [this] { BitBtnFermerClick(); });
}

void TCodeLibelleDialog::OpenRecord(int id)
{
    m_id = id;
    // An AppError from ReadRecord leaves m_lue and the fields as they were.
    m_lue = ReadRecord(id);
    // The label comes before the subclass's choice fields, and the code is left out because the
    // list locks it for a modification.
    m_edited = EditedFields(QList<QWidget*>{EditLibelle} + ChoiceFields());
    showRead();
}

void TCodeLibelleDialog::showRead()
{
    EditCode->setText(m_lue->text(QStringLiteral("code")));
    EditLibelle->setText(m_lue->text(QStringLiteral("libelle")));
    ShowChoices(*m_lue);
    // Remember must come after the fields are filled: it is the baseline that a refused
    // modification compares the typing with.
    m_edited.Remember();
}

void TCodeLibelleDialog::write(const QString& code, const QString& libelle)
{
    // An exception from Write skips the sound and the refresh and leaves the caller, SaveFromForm,
    // to handle it.
    Write(code, libelle);
    PlaySuccessSound();
    if (RefreshList)
        RefreshList();
}

void TCodeLibelleDialog::refuse(const QString& message)
{
    MessageDialogs::Error(message, this);
    // Every early return of saveTyped goes through here, so the datasets are closed on each
    // refusal path.
    KVDataModule->CloseAllDataSet();
}

void TCodeLibelleDialog::BitBtnEnregistrerClick()
{
    // The code is trimmed for the confirmation text, so " fr " gives « fr » est enregistré.
    const QString code = EditCode->text().trimmed();
    // The second callback refreshes the list and then closes or empties the dialog, as a direct
    // save does.
    m_save.Run({[this] { saveTyped(); },
                [this](const QString&) {
                    if (RefreshList)
                        RefreshList();
                    showSaved();
                },
                [code](const QString&) { return QStringLiteral("« %1 » est enregistré.").arg(code); },
                RefreshList});
}

void TCodeLibelleDialog::saveTyped()
{
    const QString code = EditCode->text().trimmed();
    // The checks run in order (code, label, choices, uniqueness), and the first refusal stops the
    // save before anything is written.
    if (NameMissing(code))
        return refuse(m_texts.codeMissing);
    const QString libelle = EditLibelle->text().trimmed();
    if (NameMissing(libelle))
        return refuse(m_texts.libelleMissing);
    const QString choice = CheckChoices();
    if (!choice.isEmpty())
        return refuse(choice);
    try {
        const QString duplicate = CheckUnique(code, libelle);
        if (!duplicate.isEmpty()) {
            // Only a duplicate plays the failure sound; the other refusals just show their
            // message.
            PlayFailureSound();
            return refuse(duplicate);
        }
    } catch (const AppError& error) {
        // A lookup that cannot tell one row (two stored items differing only by case).
        return refuse(error.message());
    }
    // Another workstation's item of the same code or label, saved at the
    // same instant, is refused by the database as the check refuses it.
    FormSaveFailure told{.errorPrefix = Edit ? m_texts.modifyFailure : m_texts.createFailure,
                         .parent = this,
                         .duplicateRefusal = {[&] { return CheckUnique(code, libelle); }}};
    // Only a modification hands over the edited fields and a refill that rereads the item by m_id,
    // so a change stored elsewhere is shown with the user's typing kept.
    if (Edit) {
        told.fields = &m_edited;
        told.refill = [this] { OpenRecord(m_id); };
    }
    // On false the dialog stays open with everything typed, and showSaved is not reached.
    if (!SaveFromForm([&] { write(code, libelle); }, told)) {
        // An item deleted meanwhile leaves the list as it now stands. The
        // typing stays: a save made again, or told why not, needs it.
        if (Edit && RefreshList)
            RefreshList();
        return;
    }
    showSaved();
}

void TCodeLibelleDialog::showSaved()
{
    // After a creation, code, label and choices are all emptied so that the next item starts from
    // nothing.
    if (Edit) {
        close();
        return;
    }
    EditCode->clear();
    EditLibelle->clear();
    ClearChoices();
}

void TCodeLibelleDialog::BitBtnFermerClick()
{
    // If the user declines, the dialog stays open with its fields as typed.
    if (UnsavedWorkGuard::UserAgreesToClose(this))
        close();
}

void TCodeLibelleDialog::done(int result)
{
    // done runs however the dialog ends (close, Escape, accept), so the datasets are closed each
    // time before the base class finishes.
    KVDataModule->CloseAllDataSet();
    QDialog::done(result);
}

#include "moc_CodeLibelleDialog.cpp"
