/*
 * Builds the password dialogs' layout: fields stack in a form layout at the top, and buttons
 * gather to the right of a stretch at the bottom. Each Add call returns the widget it created,
 * owned by the dialog.
 */
#include "platform/ui/PasswordForm.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PasswordForm::PasswordForm(QDialog* dialog)
    : m_dialog(dialog), m_fields(new QFormLayout), m_buttons(new QHBoxLayout)
{
    m_dialog->setFixedSize(430, 190);
    // The stretch comes first so that every later button is pushed to the right edge.
    m_buttons->addStretch();
    auto* layout = new QVBoxLayout(m_dialog);
    layout->addLayout(m_fields);
    layout->addStretch();
    layout->addLayout(m_buttons);
}

QLineEdit* PasswordForm::AddPassword(const char* name, const QString& label, const char* labelName)
{
    auto* edit = new QLineEdit(m_dialog);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(30);
    auto* caption = new QLabel(label, m_dialog);
    if (labelName)
        caption->setObjectName(QLatin1String(labelName));
    m_fields->addRow(caption, edit);
    return edit;
}

QPushButton* PasswordForm::AddButton(const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, m_dialog);
    button->setObjectName(QLatin1String(name));
    m_buttons->addWidget(button);
    return button;
}
