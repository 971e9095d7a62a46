#pragma once

#include <QString>

#include <ostream>

// Failed expectations on texts (and lists of them) print the texts rather
// than their UTF-16 bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
