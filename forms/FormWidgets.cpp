/*
 * Gathers small helpers that the administration forms share: builders of named widgets and button
 * rows, upper-case typing, and the guards that run a form's code and show its database failures.
 * RunGuarded and OpenRecordOrTell catch only AppError. RunGuarded rolls back the open transaction
 * before telling, and RefuseInput plays the failure sound before each refusal.
 */
#include "forms/FormWidgets.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/text/NameRules.h"
#include "data/RecordChangedElsewhere.h"
#include "platform/sql/AppError.h"
#include "platform/ui/ResultGrid.h"
#include "platform/ui/UpperCaseValidator.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // The button is not auto-default, so in a dialog Enter does not press whichever button has the
    // focus.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* NamedEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* NamedDropDownList(QWidget* parent, const QString& name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    return combo;
}

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

void SetPanelBackground(QWidget* panel)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(166, 202, 240));
    panel->setPalette(palette);
    // Without auto-fill, a child widget does not paint its Window colour, so the palette alone
    // would not show.
    panel->setAutoFillBackground(true);
}

void SetUpperCaseTyping(QLineEdit* edit)
{
    // textEdited fires only for the user's edits, not for setText, so setting the folded text
    // below does not trigger this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end, so the cursor is put back where the user was
            // typing.
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
}

void SetUpperCaseSearch(QLineEdit* edit)
{
    edit->setValidator(new UpperCaseValidator(edit));
}

void SelectItemByText(QComboBox* combo, const QString& text)
{
    // findText gives -1 when the text is absent, which clears the selection.
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool OpenRecordOrTell(const std::function<void()>& open, const std::function<void()>& reload, QWidget* parent)
{
    try {
        open();
        return true;
    } catch (const AppError& error) {
        MessageDialogs::Error(error.message(), parent);
        reload();
        return false;
    }
}

void RefuseInput(const QString& message, MessageKind kind, QWidget* parent)
{
    PlayFailureSound();
    MessageDialogs::Show(kind, message, MessageButtons::Ok, parent);
}

bool RefuseMissingName(const QString& typed, const QString& message, MessageKind kind, QWidget* parent)
{
    if (!NameMissing(typed))
        return false;
    RefuseInput(message, kind, parent);
    return true;
}

bool RefuseWhenEmpty(const TResultGrid* grid, MessageKind kind, QWidget* parent, const QString& message)
{
    if (!grid->isEmpty())
        return false;
    RefuseInput(message, kind, parent);
    return true;
}

QHBoxLayout* ButtonRow(const QList<QPushButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

QHBoxLayout* RightButtonRow(const QList<QPushButton*>& buttons)
{
    QHBoxLayout* row = ButtonRow(buttons);
    // A stretch at index 0 takes the spare width, so the buttons keep their own width on the
    // right.
    row->insertStretch(0);
    return row;
}

void LayOutFieldsOverButtons(QDialog* dialog, QLayout* fields, const QList<QPushButton*>& buttons)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(fields);
    // The stretch keeps the buttons at the bottom when the dialog is taller than its fields.
    layout->addStretch();
    layout->addLayout(RightButtonRow(buttons));
}

void RunGuarded(QWidget* parent, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const AppError& error) {
        // The rollback comes first, so no transaction the handler left open stays open behind the
        // message; other exceptions are not caught here.
        KVDataModule->RollbackTransaction();
        PlayFailureSound();
        MessageDialogs::Error(error.message(), parent);
    }
}
