#pragma once

#include "students/record/FicheEleve.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <exception>
#include <initializer_list>
#include <optional>

class QDateEdit;
class QDialog;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QRadioButton;
class QLabel;
class QLayout;
class QLineEdit;
class QPixmap;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Small pieces the student forms share: their widgets, texts and captions.

// The caption of a form: the application title followed by its purpose.
QString StudentFormCaption(const QString& suffix);

// "Une erreur est survenue. Opération annulée." and the cause on the next line.
QString OperationCancelledText(const QString& cause);
// A failure's text: an AppError's message, else what the exception says.
QString ErrorText(const std::exception& error);
// Before a deletion asks anything: refuses it (told, true returned) when one
// of the students holds a valid receipt, or when that cannot be read.
bool DeletionRefusedBeforeAsking(const QStringList& matricules, QWidget* parent);

// Dates as the forms show and journal them (dd/MM/yyyy, whatever the workstation).
QString ShortDateText(const QDate& date);

QLineEdit* NewLineEdit(QWidget* parent, const char* name, int maxLength = 0);
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption);
QDateEdit* NewDatePicker(QWidget* parent, const char* name);
// Why a save refuses the birth date field (text that is no date, or a date
// after today); empty when it holds an acceptable date.
QString BirthDateRefusal(const QDateEdit* field);
QPlainTextEdit* NewMemo(QWidget* parent, const char* name);
// The matricule: shown, never typed.
QLineEdit* NewMatriculeEdit(QWidget* parent);

// An address as stored: its lines joined by CR LF.
QString MemoText(const QPlainTextEdit* memo);
void SetMemoText(QPlainTextEdit* memo, const QString& text);

// The photo frame: a titled panel holding the picture, stretched to its size.
QLabel* NewPhotoPanel(QWidget* parent, const char* panelName, const QString& title, int side,
                      QGroupBox** panel = nullptr);
void ShowPicture(QLabel* image, const QPixmap& picture);
// A stored photo as a picture; the placeholder when there is none or it cannot be read.
QPixmap StoredPicture(const std::optional<QByteArray>& photo, const QPixmap& placeholder);
// The column beside the fields: the given widgets from the top.
QVBoxLayout* NewPhotoColumn(std::initializer_list<QWidget*> widgets);

// The shape every student form takes: its fields with the photo column at
// their right, its buttons below at the right, and a size set by its content.
void LayOutStudentForm(QDialog* form, QFormLayout* fields, QLayout* photoColumn,
                       std::initializer_list<QPushButton*> buttons);

// The enrolled student the edit and detail forms open on; raises AppError
// when no enrolled student has that matricule.
FicheEleve EnrolledStudent(const QString& matricule);

// The birth row (date, "A :", place) and the sex row of the student forms.
QHBoxLayout* NewBirthRow(QWidget* parent, QDateEdit* date, QLineEdit* place);
QHBoxLayout* NewSexRow(QRadioButton* male, QRadioButton* female);
