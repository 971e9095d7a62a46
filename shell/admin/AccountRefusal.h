#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Tells the user, before he types or confirms anything, that he may not
// change this account (AccountAuthority); true when he may not, or when his
// rights could not be read. The save checks again under its lock.
bool RefusedByAuthority(const QString& actor, const QString& target, const QStringList& given,
                        QWidget* parent);
