/*
 * Paints the program's built-in pictures in code into fixed-size pixmaps: a logo, a splash scene
 * and a placeholder silhouette. Each function owns its pixmap and its own QPainter; they share
 * only two colours and a font helper.
 */
#include "shell/ProductPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor navy(0, 0, 128);
const QColor paleBlue(215, 235, 255);

// The size is set in pixels, so the text fills the same share of the picture whatever the screen's
// DPI.
QFont pictureFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

QPixmap ProductLogoPicture()
{
    QPixmap picture(292, 117);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(navy);
    painter.drawEllipse(QRect(10, 18, 80, 80));
    painter.setPen(Qt::white);
    painter.setFont(pictureFont(54, true));
    // The text rectangle is the disc's rectangle, so the letter is centred in the disc.
    painter.drawText(QRect(10, 18, 80, 80), Qt::AlignCenter, QStringLiteral("O"));
    painter.setPen(navy);
    painter.setFont(pictureFont(34, true));
    painter.drawText(QRect(100, 22, 190, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("ORVANE"));
    painter.setFont(pictureFont(24, false));
    painter.drawText(QRect(100, 62, 190, 34), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Calvorine"));
    return picture;
}

QPixmap SplashPicture()
{
    // Not filled first: the gradient below covers the whole rectangle.
    QPixmap picture(598, 348);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from 0 to 348, the picture's full height, from the darker blue at the top
    // to pale blue at the bottom.
    QLinearGradient sky(0, 0, 0, 348);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, paleBlue);
    painter.fillRect(picture.rect(), sky);
    // A school building: a wide body, a pediment and a row of windows.
    painter.setPen(QPen(navy, 2));
    painter.setBrush(QColor(250, 245, 230));
    painter.drawRect(QRect(124, 150, 350, 150));
    QPainterPath roof;
    roof.moveTo(104, 150);
    // The apex's x is the body's centre (124 + 350 / 2 = 299), and the eaves overhang 20 px on
    // each side (104 and 494).
    roof.lineTo(299, 70);
    roof.lineTo(494, 150);
    roof.closeSubpath();
    painter.setBrush(QColor(180, 60, 50));
    painter.drawPath(roof);
    painter.setBrush(QColor(120, 170, 220));
    // With a 54 px pitch, the sixth window spans 414 to 444, leaving 30 px inside the body's right
    // edge at 474, the same as on the left (124 to 144).
    for (int column = 0; column < 6; ++column)
        painter.drawRect(QRect(144 + column * 54, 180, 30, 36));
    painter.setBrush(QColor(110, 70, 40));
    // The door is centred on x 299 (279 + 40 / 2) and stands on the body's bottom edge (236 + 64 =
    // 300).
    painter.drawRect(QRect(279, 236, 40, 64));
    painter.setPen(Qt::white);
    painter.setFont(pictureFont(30, true));
    painter.drawText(QRect(0, 306, 598, 40), Qt::AlignCenter,
                     QStringLiteral("Gestion de la scolarité"));
    return picture;
}

QPixmap MissingPhotoPicture()
{
    QPixmap picture(160, 160);
    picture.fill(QColor(235, 235, 235));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 170, 170));
    painter.drawEllipse(QRect(52, 24, 56, 56));
    // Angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of the ellipse
    // as the shoulders, flat at y 148.
    painter.drawChord(QRect(24, 88, 112, 120), 0, 180 * 16);
    return picture;
}
