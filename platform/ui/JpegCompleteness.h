#pragma once

#include <QByteArray>

// Whether a JPEG picture's data covers every row of pixels its header
// announces. A file cut short (or whose data stops early) still decodes: the
// decoder fills the rows it lacks with grey and only warns, so it is told
// apart here by decoding it once and listening to those warnings.
// A file that does not decode at all is not judged here: the picture's own
// reading refuses it.
bool JpegDataIsComplete(const QByteArray& bytes);
