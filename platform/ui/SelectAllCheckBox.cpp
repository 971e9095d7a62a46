#include "platform/ui/SelectAllCheckBox.h"

SelectAllCheckBox::SelectAllCheckBox(QWidget* parent)
    : QCheckBox(QStringLiteral("Tout sélectionner"), parent)
{
    setTristate(true);
}

// Checked goes to unchecked; unchecked and partly checked both go to checked.
void SelectAllCheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

#include "moc_SelectAllCheckBox.cpp"
