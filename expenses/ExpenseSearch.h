#pragma once

#include <QString>
#include <QVariantList>

// The search boxes of the category and charge lists: a text of fewer than 128
// characters (as typed) finds the labels containing it, trimmed; a longer one
// only the label equal to it. The text is bound, its wildcards escaped.
// Returns the condition ("" for a blank text) and appends its value.
QString LabelSearchCondition(const QString& column, const QString& typed, QVariantList& values);
