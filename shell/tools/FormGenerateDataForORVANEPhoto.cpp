/*
 * Offers two ways to hand the school's data to the photo service: write the files into a chosen
 * folder, or send them online with a login and password. The radio group picks the way. Each click
 * re-captions the main button and enables the connection fields only for sending. Sending checks
 * the login, then the address, and only then builds the request body. Failures arrive either as
 * the upload's outcome or as an AppError shown as an error.
 */
#include "shell/tools/FormGenerateDataForORVANEPhoto.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "forms/ColumnLimits.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"
#include "platform/workbook/WorkbookFolderDialog.h"
#include "shell/tools/PhotoServiceData.h"
#include "shell/tools/PhotoServiceUpload.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The radio items' indices, in the order their texts are given.
constexpr int SaveToFolder = 0;
constexpr int SendOnline = 1;

// Shows an upload outcome with its own message kind and text and a single Ok button.
void tell(const PhotoServiceUpload::Outcome& outcome, QWidget* parent)
{
    MessageDialogs::Show(outcome.kind, outcome.text, MessageButtons::Ok, parent);
}

} // namespace

TFormGenerateDataForORVANEPhotoFrame::TFormGenerateDataForORVANEPhotoFrame(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGenerateDataForORVANEPhotoFrame"));
    SetFormBackground(this);

    RadioGroupChoix = new TRadioGroup(
        QStringLiteral("Que voulez-vous faire?"),
        {QStringLiteral("Enregistrer dans votre ordinateur"),
         QStringLiteral("Envoyer en ligne et télecharger directement dans votre téléphone (votre ordinateur "
                        "doit être connecté a Internet)")},
        1, this);
    RadioGroupChoix->setObjectName(QStringLiteral("RadioGroupChoix"));
    EditURL = NamedEdit(this, QStringLiteral("EditURL"));
    // Prefilled with the service's default address, which the user may change.
    EditURL->setText(PhotoServiceUpload::DefaultAddress());
    EditLogin = NamedEdit(this, QStringLiteral("EditLogin"));
    // Neither is kept by the school: the longest address a browser takes,
    // and a login longer than any the photo service gives.
    LimitToLength(EditURL, 2048);
    LimitToLength(EditLogin, 100);
    EditPassword = NamedEdit(this, QStringLiteral("EditPassword"));
    EditPassword->setEchoMode(QLineEdit::Password);
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Envoyer"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Fermer"));

    auto* fields = new QVBoxLayout;
    fields->addWidget(RadioGroupChoix);
    auto* connection = new QFormLayout;
    connection->addRow(QStringLiteral("Adresse :"), EditURL);
    connection->addRow(QStringLiteral("Login :"), EditLogin);
    connection->addRow(QStringLiteral("Mot de passe :"), EditPassword);
    fields->addLayout(connection);
    LayOutFieldsOverButtons(this, fields, {BitBtn1, BitBtn2});
    // Wide enough for the online choice's whole text, which a French font may not fit in 669 points.
    setFixedSize(qMax(669, sizeHint().width()), 355);

    // Selected before the clicked signal is connected, so the direct call that follows is what
    // puts the caption and fields in step.
    RadioGroupChoix->SetItemIndex(SendOnline);
    RadioGroupChoixClick();
    connect(RadioGroupChoix, &TRadioGroup::clicked, this, &TFormGenerateDataForORVANEPhotoFrame::RadioGroupChoixClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormGenerateDataForORVANEPhotoFrame::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormGenerateDataForORVANEPhotoFrame::BitBtn2Click);
}

void TFormGenerateDataForORVANEPhotoFrame::RadioGroupChoixClick()
{
    // Only the online choice needs an address, login and password.
    const bool online = RadioGroupChoix->ItemIndex() == SendOnline;
    BitBtn1->setText(online ? QStringLiteral("Envoyer") : QStringLiteral("Enregistrer"));
    EditURL->setEnabled(online);
    EditLogin->setEnabled(online);
    EditPassword->setEnabled(online);
}

void TFormGenerateDataForORVANEPhotoFrame::BitBtn1Click()
{
    try {
        // An index other than the two known ones does nothing.
        if (RadioGroupChoix->ItemIndex() == SendOnline)
            sendOnline();
        else if (RadioGroupChoix->ItemIndex() == SaveToFolder)
            saveToFolder();
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), this);
    }
}

void TFormGenerateDataForORVANEPhotoFrame::BitBtn2Click()
{
    // Closes only once the unsaved-work guard lets it.
    if (UnsavedWorkGuard::UserAgreesToClose(this))
        close();
}

void TFormGenerateDataForORVANEPhotoFrame::saveToFolder()
{
    const QString folder =
        WorkbookFolderDialog::Choose(QStringLiteral("Enregistrer dans le répertoire"), this);
    // An empty folder means the chooser was cancelled, and nothing is written.
    if (folder.isEmpty())
        return;
    PhotoServiceData().WriteFiles(folder);
}

void TFormGenerateDataForORVANEPhotoFrame::sendOnline()
{
    // Login and address are trimmed; the password is passed exactly as typed.
    const QString login = EditLogin->text().trimmed();
    const QString address = EditURL->text().trimmed();
    // The login is checked first, so a missing login is reported even when the address would be
    // refused too.
    if (login.isEmpty()) {
        MessageDialogs::Plain(QStringLiteral("Veuillez saisir le nom de l'utilisateur"), this);
        return;
    }
    // Refused before the lists are even read: nothing leaves over plain HTTP.
    const QString refusal = PhotoServiceUpload::AddressRefusal(address);
    if (!refusal.isEmpty()) {
        MessageDialogs::Error(refusal, this);
        return;
    }
    // The body is built only once both checks pass.
    const QByteArray body = PhotoServiceData().RequestBody();
    WaitCursor waiting; // while the lists travel
    // The outcome is shown whatever its kind, and the wait cursor stays until this function
    // returns.
    tell(PhotoServiceUpload(Tls).Send(address, login, EditPassword->text(), body), this);
}

#include "moc_FormGenerateDataForORVANEPhoto.cpp"
