/*
 * Builds the named widgets and layouts that the fee set-up forms share. Each widget is created
 * with its parent, which owns it, and newNamed gives it its object name, passing the parent last
 * in the constructor call. The layout helpers put the buttons on the right, and LayOutFeeDialog
 * assembles a dialog from its fields and two buttons.
 */
#include "forms/FeeSetupWidgets.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "platform/ui/TypedDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A widget made with the given constructor arguments and the parent last,
// carrying its component name.
template <typename Widget, typename... Args>
Widget* newNamed(QWidget* parent, const QString& name, const Args&... args)
{
    // The arguments come first so that constructors such as QPushButton(caption, parent) and
    // QCheckBox(caption, parent) are matched.
    auto* widget = new Widget(args..., parent);
    widget->setObjectName(name);
    return widget;
}

} // namespace

QPushButton* NewFeeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = newNamed<QPushButton>(parent, name, caption);
    // The button is not auto-default, so in a dialog Enter does not press it merely because it has
    // the focus.
    button->setAutoDefault(false);
    return button;
}

QLabel* NewFeeLabel(QWidget* parent, const QString& caption, const QString& name)
{
    auto* label = new QLabel(caption, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QLineEdit* NewFeeEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = newNamed<QLineEdit>(parent, name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* NewFeeComboBox(QWidget* parent, const QString& name)
{
    auto* combo = newNamed<QComboBox>(parent, name);
    combo->setEditable(false);
    return combo;
}

QDateEdit* NewFeeDatePicker(QWidget* parent, const QString& name)
{
    // The object is a TypedDateEdit, returned through its QDateEdit base.
    auto* picker = newNamed<TypedDateEdit>(parent, name);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

QCheckBox* NewFeeCheckBox(QWidget* parent, const QString& name, const QString& caption)
{
    return newNamed<QCheckBox>(parent, name, caption);
}

QHBoxLayout* NewFeeButtonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right end of the row.
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

void LayOutFeeDialog(QDialog* dialog, QFormLayout* fields, QPushButton* confirm, QPushButton* closer,
                     const QSize& size)
{
    // Because it is constructed with the dialog, this becomes the dialog's top layout.
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(fields);
    layout->addLayout(NewFeeButtonRow({confirm, closer}));
    dialog->resize(size);
    UnsavedWorkGuard::CloseOnClick(closer, dialog);
}
