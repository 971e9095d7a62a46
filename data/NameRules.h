#pragma once

#include <QString>

// The school structure's duplicate rule for names and codes: two texts are the
// same when they are equal once every blank (" ") is removed from both and the
// letters A to Z are compared without regard to case ("6 eme" and "6EME" are
// the same; accented letters keep their case).

// The text as the rule compares it.
QString NameKey(const QString& text);

bool SameName(const QString& first, const QString& second);
