/*
 * Edits a picture parameter: the stored image is shown, and it can be replaced by a loaded bitmap
 * file or cleared. On save, the image shown is written as the parameter's blob. PhotoValide
 * records whether the shown image is an accepted one; it starts true for the stored image. When it
 * is false, BitBtn1Click asks for confirmation before saving.
 */
#include "shell/admin/UnitModifValeurParametreImage.h"
#include "data/CVFonctions.h"
#include "platform/ui/BitmapFile.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/PictureBox.h"

#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormModifValeurParametreImage::TFormModifValeurParametreImage(QWidget* parent,
                                                               const TParametre& parametre,
                                                               const UserSession& session)
    : ParameterEditorForm(parent, parametre, session)
{
    setObjectName(QStringLiteral("FormModifValeurParametreImage"));
    resize(520, 380);
    ImageParam = new PictureBox(this);
    ImageParam->setObjectName(QStringLiteral("ImageParam"));
    ImageParam->setFixedSize(200, 200);
    ImageParam->SetImage(parametre.GetValeurBlob());
    BitBtn4 = new QPushButton(QStringLiteral("&Charger la photo"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setAutoDefault(false);
    BitBtn3 = new QPushButton(QStringLiteral("&Supprimer la photo"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    // The default file chooser is the open-picture dialog; it is kept as a replaceable function so
    // a file can be given without the dialog.
    ChoosePictureFile = [this] { return ChooseBitmapFile(this); };

    auto* pictureButtons = new QVBoxLayout;
    pictureButtons->addWidget(BitBtn4);
    pictureButtons->addWidget(BitBtn3);
    pictureButtons->addStretch();
    auto* picture = new QHBoxLayout;
    picture->addWidget(ImageParam, 0, Qt::AlignTop);
    picture->addLayout(pictureButtons);
    picture->addStretch();
    ValueArea()->addWidget(new QLabel(QStringLiteral("Image:"), this));
    ValueArea()->addLayout(picture);

    connect(BitBtn4, &QPushButton::clicked, this, &TFormModifValeurParametreImage::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormModifValeurParametreImage::BitBtn3Click);
}

void TFormModifValeurParametreImage::BitBtn4Click()
{
    const QString path = ChoosePictureFile();
    if (path.isEmpty())
        return;
    // Cleared before loading, so any refusal below leaves it false.
    PhotoValide = false;
    QString refusal;
    const BitmapFileContent content = LoadBitmapFile(path);
    // Each problem from LoadBitmapFile maps to a message. An unreadable file uses the loader's own
    // refusal text, and None leaves refusal empty so the bytes are shown.
    switch (content.problem) {
    case BitmapFileProblem::WrongFormat:
        refusal = QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant "
                                 "l'extension .bmp");
        break;
    case BitmapFileProblem::TooLarge:
        refusal = QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko.");
        break;
    case BitmapFileProblem::Unreadable:
        refusal = content.refusal;
        break;
    case BitmapFileProblem::None:
        break;
    }
    if (!refusal.isEmpty()) {
        // A refused file also clears the picture shown before.
        ImageParam->Clear();
        PlayFailureSound();
        MessageDialogs::Warning(refusal, this);
        return;
    }
    ImageParam->LoadBytes(content.bytes);
    PhotoValide = true;
}

void TFormModifValeurParametreImage::BitBtn3Click()
{
    // Only an OK answer clears the picture; cancelling leaves both the image and PhotoValide as
    // they were.
    if (MessageDialogs::Show(MessageKind::Confirmation,
                             QStringLiteral("Confirmez-vous la suppression de la photo?"),
                             MessageButtons::OkCancel, this)
        != MessageAnswer::Ok)
        return;
    ImageParam->Clear();
    PhotoValide = false;
    PlayFailureSound();
}

void TFormModifValeurParametreImage::BitBtn1Click()
{
    // With no accepted picture, the save goes on only after OK. The blob saved is then whatever
    // the picture box holds, including what remains after Clear.
    if (!PhotoValide
        && MessageDialogs::Show(MessageKind::Confirmation,
                                QStringLiteral("Aucune photo sélectionnée, voulez-vous quand même "
                                               "enregistrer?"),
                                MessageButtons::OkCancel, this)
               != MessageAnswer::Ok)
        return;
    Parametre.SetValeurBlob(ImageParam->Image());
    Save();
}

#include "moc_UnitModifValeurParametreImage.cpp"
