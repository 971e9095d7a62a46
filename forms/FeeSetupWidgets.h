#pragma once

#include <QSize>
#include <QString>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Builders of the widgets the fee set-up forms share, each carrying the
// component name the forms are known by.

QPushButton* NewFeeButton(QWidget* parent, const QString& name, const QString& caption);
QLabel* NewFeeLabel(QWidget* parent, const QString& caption, const QString& name = {});
// maxLength 0 keeps the widget's default.
QLineEdit* NewFeeEdit(QWidget* parent, const QString& name, int maxLength = 0);
// A drop-down list: the user picks an item, never types one.
QComboBox* NewFeeComboBox(QWidget* parent, const QString& name);
// Dates shown dd/MM/yyyy with a calendar to pick from.
QDateEdit* NewFeeDatePicker(QWidget* parent, const QString& name);
QCheckBox* NewFeeCheckBox(QWidget* parent, const QString& name, const QString& caption);

// A form's command buttons, in a row on its right side.
QHBoxLayout* NewFeeButtonRow(std::initializer_list<QPushButton*> buttons);
// The shape of the small set-up dialogs: their fields above the confirm and
// close buttons, at the given size. The close button closes the dialog; the
// confirm button is left for the dialog to wire.
void LayOutFeeDialog(QDialog* dialog, QFormLayout* fields, QPushButton* confirm, QPushButton* closer,
                     const QSize& size);
