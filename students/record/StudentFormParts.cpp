/*
 * Builds the widgets, layouts and texts that the student forms share, so every form names, sizes
 * and words them alike. The widget makers (NewLineEdit, NewButton, NewDatePicker, NewMemo) give
 * each widget its object name and defaults. NewPhotoPanel, NewPhotoColumn, NewBirthRow and
 * NewSexRow group those widgets, and LayOutStudentForm runs last because it places layouts that
 * must already be built. MemoText and SetMemoText convert between the memo's LF lines and the
 * stored CR LF form. EnrolledStudent and DeletionRefusedBeforeAsking read the database and turn a
 * missing student or a failed read into an AppError or an error dialog.
 */
#include "students/record/StudentFormParts.h"
#include "platform/ui/TypedDateEdit.h"

#include "data/CVFonctions.h"
#include "data/writes/StudentValidReceipts.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

QString StudentFormCaption(const QString& suffix)
{
    // The suffix is appended with no separator, so it carries its own, e.g. " - Paramètres de
    // génération des matricules" after the application name.
    return QCoreApplication::applicationName() + suffix;
}

QString OperationCancelledText(const QString& cause)
{
    return QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + cause;
}

QString ErrorText(const std::exception& error)
{
    // AppError carries its own message text; any other exception falls back to what(), decoded as
    // local 8-bit text.
    const auto* appError = dynamic_cast<const AppError*>(&error);
    return appError ? appError->message() : QString::fromLocal8Bit(error.what());
}

QString ShortDateText(const QDate& date)
{
    // A fixed pattern rather than the locale's short format: 5 March 2009 always gives
    // "05/03/2009".
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QLineEdit* NewLineEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The default 0 leaves QLineEdit's own length limit in place.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Without auto-default, focusing this button does not make it the dialog's default, so Return
    // in a field does not press it.
    button->setAutoDefault(false);
    return button;
}

QDateEdit* NewDatePicker(QWidget* parent, const char* name)
{
    auto* picker = new TypedDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setCalendarPopup(true);
    // Dates before 1 January 1900 cannot be picked or typed.
    picker->setMinimumDate(QDate(1900, 1, 1));
    return picker;
}

QString BirthDateRefusal(const QDateEdit* field)
{
    const QString refusal = TypedDateEdit::Refusal(field, QStringLiteral("Date de naissance"));
    // A refusal of the typed text comes first; otherwise a date up to and including today returns
    // the empty refusal.
    if (!refusal.isEmpty() || field->date() <= QDate::currentDate())
        return refusal;
    return QStringLiteral("Opération annulée. La date de naissance %1 est postérieure à la date du jour.")
        .arg(ShortDateText(field->date()));
}

QPlainTextEdit* NewMemo(QWidget* parent, const char* name)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    // Tab moves focus to the next field instead of inserting a tab character.
    memo->setTabChangesFocus(true);
    return memo;
}

QLineEdit* NewMatriculeEdit(QWidget* parent)
{
    QLineEdit* edit = NewLineEdit(parent, "EditMatricule");
    edit->setReadOnly(true);
    // Disabled as well as read-only, so the field cannot even take focus.
    edit->setEnabled(false);
    return edit;
}

QString MemoText(const QPlainTextEdit* memo)
{
    // Splitting on LF and joining with CR LF turns "rue 1\nville" into "rue 1\r\nville"; the
    // memo's text is never stored with bare LFs.
    return memo->toPlainText().split(QLatin1Char('\n')).join(QStringLiteral("\r\n"));
}

void SetMemoText(QPlainTextEdit* memo, const QString& text)
{
    QString plain = text;
    // Undoes MemoText, so a stored address shows as separate lines and saves back unchanged.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo->setPlainText(plain);
}

QLabel* NewPhotoPanel(QWidget* parent, const char* panelName, const QString& title, int side, QGroupBox** panel)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QLatin1String(panelName));
    auto* image = new QLabel(frame);
    image->setObjectName(QStringLiteral("Image1"));
    // A square of the given side; with scaled contents any picture is stretched to it whatever its
    // proportions.
    image->setFixedSize(side, side);
    image->setScaledContents(true);
    image->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(image, 0, Qt::AlignCenter);
    // The frame is owned by parent either way; the out parameter only lets a caller reach it.
    if (panel)
        *panel = frame;
    return image;
}

void ShowPicture(QLabel* image, const QPixmap& picture)
{
    image->setPixmap(picture);
}

QPixmap StoredPicture(const std::optional<QByteArray>& photo, const QPixmap& placeholder)
{
    QPixmap picture;
    // loadFromData guesses the format from the bytes; if they cannot be decoded the pixmap stays
    // null, as it does when there is no photo.
    if (photo)
        picture.loadFromData(*photo);
    return picture.isNull() ? placeholder : picture;
}

QVBoxLayout* NewPhotoColumn(std::initializer_list<QWidget*> widgets)
{
    auto* column = new QVBoxLayout;
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    // The stretch after the widgets keeps them packed at the top of the column.
    column->addStretch();
    return column;
}

void LayOutStudentForm(QDialog* form, QFormLayout* fields, QLayout* photoColumn,
                       std::initializer_list<QPushButton*> buttons)
{
    auto* body = new QHBoxLayout;
    // Stretch factor 1 gives the fields any spare width, leaving the photo column at its own size.
    body->addLayout(fields, 1);
    body->addLayout(photoColumn);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QPushButton* button : buttons)
        buttonRow->addWidget(button);
    auto* layout = new QVBoxLayout(form);
    layout->addLayout(body);
    layout->addLayout(buttonRow);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

FicheEleve EnrolledStudent(const QString& matricule)
{
    std::optional<FicheEleve> fiche = FicheEleve::Charger(matricule);
    // No loaded record means the matricule matched no enrolled student; the matricule is quoted in
    // the error.
    if (!fiche)
        throw AppError(QStringLiteral("Impossible de trouver un élève avec ce matricule : ") + matricule);
    return *fiche;
}

QHBoxLayout* NewBirthRow(QWidget* parent, QDateEdit* date, QLineEdit* place)
{
    auto* row = new QHBoxLayout;
    row->addWidget(date);
    row->addWidget(new QLabel(QStringLiteral("A :"), parent));
    row->addWidget(place, 1);
    return row;
}

QHBoxLayout* NewSexRow(QRadioButton* male, QRadioButton* female)
{
    auto* row = new QHBoxLayout;
    row->addWidget(male);
    row->addWidget(female);
    row->addStretch();
    return row;
}

bool DeletionRefusedBeforeAsking(const QStringList& matricules, QWidget* parent)
{
    try {
        const QString refused = StudentHoldsValidReceipts::RefusalBeforeAsking(matricules);
        // An empty refusal lets the deletion go on to ask its questions.
        if (refused.isEmpty())
            return false;
        PlayFailureSound();
        MessageDialogs::Error(refused, parent);
    } catch (const AppError& error) {
        // A receipt check that cannot be read also refuses the deletion, reported as a cancelled
        // operation.
        MessageDialogs::Error(OperationCancelledText(error.message()), parent);
    }
    // Reached both after a refusal and after a failed read.
    return true;
}
