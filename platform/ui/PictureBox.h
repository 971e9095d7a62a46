#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>

// A picture stretched over its area, holding the bytes it was given so that a
// picture read from the database or a file is written back unchanged.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Shows the picture of these bytes (nothing when they are not a picture).
    void LoadBytes(const QByteArray& bytes);
    void SetImage(const QImage& image);
    void Clear();

    bool IsEmpty() const { return m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    // The bytes given, or the picture saved as a bitmap; empty without a picture.
    QByteArray Bytes() const;

private:
    void show(const QImage& image);

    QImage m_image;
    QByteArray m_bytes;
};
