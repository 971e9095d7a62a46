#pragma once

#include <QString>

// Removes the one-character thousands separators from an amount text that ends
// with a three-character decimal tail ("12 345 678,00" gives "12345678,00").
// A text of six characters or less, or whose seventh character from the end is
// a digit, comes back unchanged. The text is presumed to carry a separator
// before every group of three digits.
QString RemoveThousandsSeparators(const QString& amount);
