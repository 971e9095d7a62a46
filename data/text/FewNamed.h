#pragma once

#include <QStringList>

// The first `named` of names, then "et 1 autre" or "et N autres" for the rest: a message or a
// note names a few and counts the others, so that it stays readable however
// many there are. The caller joins them.
QStringList FewNamed(const QStringList& names, int named);
