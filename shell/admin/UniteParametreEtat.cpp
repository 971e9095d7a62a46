/*
 * Edits the receipt title and the report-card format kept in parametre_etat. Open must run before
 * editing: it reads the row as stored into m_lue, fills the fields and remembers their values.
 * BitBtn1Click passes m_lue to ReportParameters::Save for comparison. After a successful save the
 * stored row is read again, so the next save compares with what was just written. Enregistrer is
 * enabled only with the setup right for parameters.
 */
#include "shell/admin/UniteParametreEtat.h"
#include "forms/ColumnLimits.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/KVDataModuleU.h"
#include "data/SetupRights.h"
#include "forms/FormWidgets.h"
#include "forms/FormSave.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"
#include "shell/admin/ReportParameters.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TFormParametreEtat::TFormParametreEtat(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormParametreEtat"));
    SetFormBackground(this);
    setFixedSize(530, 199);

    ComboBoxFormatBulletin = NamedDropDownList(this, QStringLiteral("ComboBoxFormatBulletin"));
    EditTitreEtat = NamedEdit(this, QStringLiteral("EditTitreEtat"));
    // The title's length is limited to the column it is saved in.
    LimitToColumn(EditTitreEtat, QStringLiteral("parametre_etat.titre_recu"));
    BitBtn1 = new QPushButton(QStringLiteral("Enregistrer"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setEnabled(SetupRights::MayChange(session, SetupRights::Parametres));
    BitBtn2 = new QPushButton(QStringLiteral("Annuler"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Format des bulletins :"), ComboBoxFormatBulletin);
    fields->addRow(QStringLiteral("Titre du reçu :"), EditTitreEtat);
    LayOutFieldsOverButtons(this, fields, {BitBtn1, BitBtn2});

    m_fields = EditedFields({ComboBoxFormatBulletin, EditTitreEtat});
    connect(BitBtn1, &QPushButton::clicked, this, &TFormParametreEtat::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormParametreEtat::BitBtn2Click);
    // The guard watches both fields, so closing with unsaved changes asks first.
    new UnsavedWorkGuard(this, UnsavedWorkGuard::OfWidgets({ComboBoxFormatBulletin, EditTitreEtat}));
}

void TFormParametreEtat::Fill(const SqlResult& parametreEtat)
{
    EditTitreEtat->setText(parametreEtat.text(QStringLiteral("titre_recu")));
    const QVariant format = parametreEtat.value(QStringLiteral("format_bulletin"));
    // A null format selects nothing; a format that is not among the entries also gives -1 through
    // findText.
    ComboBoxFormatBulletin->setCurrentIndex(
        format.isNull() ? -1 : ComboBoxFormatBulletin->findText(format.toString()));
}

void TFormParametreEtat::Open()
{
    // Read before the row shown: a change in between is a change since the read.
    m_lue = ReportParameters::ReadAsStored();
    Fill(ReportParameters::Read());
    m_fields.Remember();
}

void TFormParametreEtat::BitBtn1Click()
{
    if (EditTitreEtat->text().trimmed().isEmpty()) {
        MessageDialogs::Plain(QStringLiteral("Veuillez saisir le titre des reçus"), this);
        return;
    }
    // No selection is passed as a null string.
    const QString format =
        ComboBoxFormatBulletin->currentIndex() < 0 ? QString() : ComboBoxFormatBulletin->currentText();
    // The form stays open and says nothing when the save succeeds.
    const bool saved =
        SaveFromForm([&] { ReportParameters::Save(m_session, EditTitreEtat->text(), format, m_lue); },
                     {QStringLiteral("Une erreur est survenue.\r\n"), this, MessageKind::Error, {}, &m_fields,
                      [this] { Open(); }});
    if (!saved) {
        // A failed save closes every data set of the data module before returning.
        KVDataModule->CloseAllDataSet();
        return;
    }
    // The form stays open: its next save compares with what was just written.
    m_lue = ReportParameters::ReadAsStored();
    m_fields.Remember();
    // Marks the form saved, so closing no longer asks about unsaved work.
    UnsavedWorkGuard::MarkFormSaved(this);
}

void TFormParametreEtat::BitBtn2Click()
{
    // Closes only when there is no unsaved work or the user agrees to lose it.
    if (UnsavedWorkGuard::UserAgreesToClose(this))
        close();
}

#include "moc_UniteParametreEtat.cpp"
