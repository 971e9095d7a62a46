#pragma once

#include <QString>

class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// Lays out the small password dialogs: masked edits of 30 characters under
// their labels, and a row of buttons at the bottom right.
class PasswordForm {
public:
    explicit PasswordForm(QDialog* dialog);

    QLineEdit* AddPassword(const char* name, const QString& label, const char* labelName = nullptr);
    QPushButton* AddButton(const char* name, const QString& caption);

private:
    QDialog* m_dialog;
    QFormLayout* m_fields;
    QHBoxLayout* m_buttons;
};
