#pragma once

#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class AppError;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TResultGrid;

// Small builders the forms share, so that each form only
// says which widgets it has and what they do.

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption);
// maxLength 0 keeps the widget's default.
QLineEdit* NamedEdit(QWidget* parent, const QString& name, int maxLength = 0);
QComboBox* NamedDropDownList(QWidget* parent, const QString& name);
QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& caption);

// The sky blue of the edit panels of the administration forms (the forms
// themselves take SetFormBackground, declared with these builders).
void SetPanelBackground(QWidget* panel);

// Letters typed into the edit appear in upper case.
void SetUpperCaseTyping(QLineEdit* edit);
// The same for a search box whose list is read again at every change: the
// letters are folded before the change is taken, so that a key changes the
// text once and its list is read once (folding after it, as an edit field
// does, changes the text twice: once as typed, once folded). Text the
// program sets is folded too, which a search, unlike a stored code, may be.
void SetUpperCaseSearch(QLineEdit* edit);

// Selects the item whose text is exactly the one given; none when absent.
void SelectItemByText(QComboBox* combo, const QString& text);

// Runs a form's handler; a database failure it did not handle itself (a list
// that cannot be read) is shown instead of escaping into the event loop.
void RunGuarded(QWidget* parent, const std::function<void()>& handler);

// Connects a widget's signal to a form's handler, run through RunGuarded.
template <typename Sender, typename Signal>
void ConnectGuarded(Sender* sender, Signal signal, QWidget* form, std::function<void()> handler)
{
    QObject::connect(sender, signal, form,
                     [form, handler = std::move(handler)] { RunGuarded(form, handler); });
}

// Opens an edit on a record as stored now (`open` reads it). When another
// workstation deleted it meanwhile, the user is told, the list reloads and
// the result is false.
bool OpenRecordOrTell(const std::function<void()>& open, const std::function<void()>& reload, QWidget* parent);

// A refused input: the failure sound, then the message.
void RefuseInput(const QString& message, MessageKind kind, QWidget* parent = nullptr);

// True, once the input is refused with the message, when the typed name (or
// code) is missing: nothing but blanks (see NameMissing).
bool RefuseMissingName(const QString& typed, const QString& message, MessageKind kind, QWidget* parent = nullptr);

// True, once the input is refused with the message, when the list has no row
// for a row command to act on.
bool RefuseWhenEmpty(const TResultGrid* grid, MessageKind kind, QWidget* parent,
                     const QString& message = QStringLiteral("Aucune ligne sélectionnée."));

// Buttons side by side sharing the row's width; or, pushed right, at their own width.
QHBoxLayout* ButtonRow(const QList<QPushButton*>& buttons);
QHBoxLayout* RightButtonRow(const QList<QPushButton*>& buttons);

// A dialog's own fields above its buttons, which stand at the bottom right.
void LayOutFieldsOverButtons(QDialog* dialog, QLayout* fields, const QList<QPushButton*>& buttons);
