/*
 * Runs a folder-to-folder JPEG conversion dialog. Both folder edits are read-only and are filled
 * only by the directory chooser behind their "..." buttons. Convertir checks in turn that a source
 * is set, that a destination is set and that the source holds JPEG entries. It then runs
 * ConvertJpegFolder under a progress dialog and reports the found and converted counts, or the
 * cancellation. An AppError thrown by the work is shown as an error message.
 */
#include "shell/tools/ConvertisseurImagesU.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/WorkProgress.h"
#include "shell/tools/JpegFolderConverter.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TConvertisseurImageForm::TConvertisseurImageForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConvertisseurImageForm"));
    setWindowTitle(QStringLiteral("ConvertisseurImageForm"));
    setFixedSize(525, 172);
    SetFormBackground(this);

    const auto folderEdit = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        // Read-only, so a path only ever comes from the chooser.
        edit->setReadOnly(true);
        return edit;
    };
    const auto button = [this](const char* name, const QString& caption) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(QLatin1String(name));
        return pushButton;
    };
    DossierSourceEdit = folderEdit("DossierSourceEdit");
    DossierDestinationEdit = folderEdit("DossierDestinationEdit");
    Button1 = button("Button1", QStringLiteral("..."));
    Button2 = button("Button2", QStringLiteral("..."));
    ConvertirButton = button("ConvertirButton", QStringLiteral("Convertir"));
    FermerButton = button("FermerButton", QStringLiteral("Fermer"));
    Button1->setFixedWidth(32);
    Button2->setFixedWidth(32);

    auto* folders = new QGridLayout;
    folders->addWidget(new QLabel(QStringLiteral("Dossier source"), this), 0, 0);
    folders->addWidget(DossierSourceEdit, 0, 1);
    folders->addWidget(Button1, 0, 2);
    folders->addWidget(new QLabel(QStringLiteral("Dossier de destination"), this), 1, 0);
    folders->addWidget(DossierDestinationEdit, 1, 1);
    folders->addWidget(Button2, 1, 2);
    LayOutFieldsOverButtons(this, folders, {ConvertirButton, FermerButton});

    connect(Button1, &QPushButton::clicked, this, &TConvertisseurImageForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TConvertisseurImageForm::Button2Click);
    connect(ConvertirButton, &QPushButton::clicked, this,
            &TConvertisseurImageForm::ConvertirButtonClick);
    connect(FermerButton, &QPushButton::clicked, this, &TConvertisseurImageForm::FermerButtonClick);
}

void TConvertisseurImageForm::chooseFolder(QLineEdit* edit)
{
    // The chooser opens at the folder already shown and lists directories only.
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Importer à partir du répertoire : "), edit->text(),
        QFileDialog::ShowDirsOnly);
    // A cancelled chooser returns an empty string, which keeps the previous folder.
    if (!folder.isEmpty())
        edit->setText(folder);
}

void TConvertisseurImageForm::Button1Click()
{
    chooseFolder(DossierSourceEdit);
}

void TConvertisseurImageForm::Button2Click()
{
    chooseFolder(DossierDestinationEdit);
}

void TConvertisseurImageForm::ConvertirButtonClick()
{
    if (DossierSourceEdit->text().isEmpty()) {
        MessageDialogs::Plain(QStringLiteral("Veuillez indiquer le repertoire source."), this);
        return;
    }
    if (DossierDestinationEdit->text().isEmpty()) {
        MessageDialogs::Plain(QStringLiteral("Veuillez indiquer le repertoire de destination."), this);
        return;
    }
    // Checked last, after both folders are known to be set, so an empty source folder is reported
    // before any progress dialog appears.
    if (!HasJpegEntries(DossierSourceEdit->text())) {
        MessageDialogs::Plain(QStringLiteral("Aucun fichier trouvé"), this);
        return;
    }
    try {
        const JpegConversionCount count = convertWithProgress();
        // A cancelled run reports only the cancellation and skips the counts.
        if (count.cancelled) {
            MessageDialogs::Information(QStringLiteral("Conversion annulée : aucune image n'a été écrite."), this);
            return;
        }
        // Both counts are shown, so a partial run reads as, for example, 10 found and 8 converted.
        MessageDialogs::Plain(QStringLiteral("Nombre d'mages (JPG) trouvés: ")
                                  + QString::number(count.found) + QStringLiteral("\r\n")
                                  + QStringLiteral("Nombre d'images convertis: ")
                                  + QString::number(count.converted),
                              this);
    } catch (const AppError& error) {
        // Only AppError is caught here; any other exception leaves this handler.
        MessageDialogs::Error(error.message(), this);
    }
}

JpegConversionCount TConvertisseurImageForm::convertWithProgress()
{
    // The count of pictures is known once the work has listed the folder.
    WorkProgress progress(QStringLiteral("Conversion des images..."), 0, this);
    // The progress dialog's callback is what the conversion reports its advance through.
    return ConvertJpegFolder(DossierSourceEdit->text(), DossierDestinationEdit->text(), progress.callback());
}

void TConvertisseurImageForm::FermerButtonClick()
{
    close();
}

#include "moc_ConvertisseurImagesU.cpp"
