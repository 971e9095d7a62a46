/*
 * Shows a picture scaled to the label while remembering its source bytes. Bytes returns those
 * bytes unchanged, or encodes the shown image as BMP when it came from SetImage.
 */
#include "platform/ui/PictureBox.h"
#include "platform/ui/BitmapFile.h"

#include <QPixmap>

PictureBox::PictureBox(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
    setFrameShape(QFrame::StyledPanel);
}

void PictureBox::LoadBytes(const QByteArray& bytes)
{
    const QImage image = QImage::fromData(bytes);
    // Bytes that do not decode are dropped, so Bytes() then returns empty.
    m_bytes = image.isNull() ? QByteArray() : bytes;
    show(image);
}

void PictureBox::SetImage(const QImage& image)
{
    m_bytes.clear();
    show(image);
}

void PictureBox::Clear()
{
    m_bytes.clear();
    show(QImage());
}

QByteArray PictureBox::Bytes() const
{
    if (!m_bytes.isEmpty() || m_image.isNull())
        return m_bytes;
    return BitmapBytes(m_image);
}

void PictureBox::show(const QImage& image)
{
    m_image = image;
    if (image.isNull())
        QLabel::clear();
    else
        setPixmap(QPixmap::fromImage(image));
}

#include "moc_PictureBox.cpp"
