/*
 * Builds the about box with fixed geometry and no layout: a picture label at the top left, a bold
 * blue version label, a sunken rule, three credit lines and a default close button. The caller
 * gives the picture through SetPicture and the text of LabelVersion before showing the box. Each
 * time the box is shown, FormShow sizes the version label to its text and centres it vertically
 * against the picture's right edge. The global APropos starts null and is set by whoever holds a
 * box.
 */
#include "shell/AProposU.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

TAPropos* APropos = nullptr;

TAPropos::TAPropos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("APropos"));
    setWindowTitle(QStringLiteral("A Propos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Fixed size because every child is placed at absolute coordinates; a resizable box would
    // leave them where they are.
    setFixedSize(538, 312);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(16, 16);

    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    QFont versionFont = LabelVersion->font();
    versionFont.setBold(true);
    versionFont.setPixelSize(16);
    LabelVersion->setFont(versionFont);
    LabelVersion->setStyleSheet(QStringLiteral("color: blue;"));

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(16, 160, 506, 4);

    // Each credit line is a 480×20 label at x 32; only its top and boldness change per call.
    const auto line = [this](const QString& text, int top, bool bold) {
        auto* label = new QLabel(text, this);
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
        label->setGeometry(32, top, 480, 20);
    };
    line(QStringLiteral("Est un produit de"), 176, false);
    line(QStringLiteral("L'équipe ORVANE"), 200, true);
    line(QStringLiteral("Logiciels de gestion des établissements scolaires"), 222, false);

    BitBtn1 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(422, 268, 100, 30);
    connect(BitBtn1, &QPushButton::clicked, this, &TAPropos::BitBtn1Click);
}

void TAPropos::SetPicture(const QPixmap& picture)
{
    Image1->setPixmap(picture);
    Image1->resize(picture.size());
}

void TAPropos::showEvent(QShowEvent* event)
{
    // The base class runs first. SetPicture must already have been called so that FormShow centres
    // on the picture's real size.
    QDialog::showEvent(event);
    FormShow();
}

void TAPropos::FormShow()
{
    LabelVersion->adjustSize();
    // Example: a 160×160 picture at (16, 16) and a label 20 pixels high put the label at x 176, y
    // 16 + (160 − 20) / 2 = 86.
    LabelVersion->move(Image1->x() + Image1->width(),
                       Image1->y() + (Image1->height() - LabelVersion->height()) / 2);
}

void TAPropos::BitBtn1Click()
{
    close();
}

#include "moc_AProposU.cpp"
