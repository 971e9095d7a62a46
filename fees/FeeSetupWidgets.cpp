/*
 * Factory helpers that create each widget of the fee set-up forms as a child of the given parent,
 * with an object name so it can be found by name.
 */
#include "fees/FeeSetupWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QPushButton* NewFeeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // With auto-default off, a button that merely has focus does not fire when Enter is pressed in
    // a dialog field.
    button->setAutoDefault(false);
    return button;
}

QLabel* NewFeeLabel(QWidget* parent, const QString& caption, const QString& name)
{
    auto* label = new QLabel(caption, parent);
    // An empty name leaves the label unnamed, which is how the forms create their captions.
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QLineEdit* NewFeeEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Zero or a negative length keeps Qt's default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* NewFeeComboBox(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    return combo;
}

QDateEdit* NewFeeDatePicker(QWidget* parent, const QString& name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    // Shown as day/month/year, with a calendar popup so the date can be picked rather than typed.
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

QCheckBox* NewFeeCheckBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}
