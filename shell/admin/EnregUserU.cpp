/*
 * Collects a login, a name, a password typed twice and a teacher flag to create an account, or,
 * after ShowExistingAccount, only a new name for an existing account. ShowExistingAccount must run
 * before the dialog is used for a rename: it reads the stored row into m_lue, limits the tracked
 * fields to the name and hides the password rows. A click on Enregistrer hands save() to m_save.
 * save() checks the input, may ask about namesakes, then writes through UserAccounts::Save with
 * the acting login and accepts the dialog on success.
 */
#include "shell/admin/EnregUserU.h"
#include "forms/ColumnLimits.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/CVFonctions.h"
#include "forms/FormWidgets.h"
#include "forms/FormSave.h"
#include "platform/sql/AppError.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/MessageDialogs.h"
#include "shell/admin/UserAccounts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

namespace {

QLineEdit* textEdit(QWidget* parent, const char* name, bool masked)
{
    QLineEdit* edit = NamedEdit(parent, QLatin1String(name), 30);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TEnregUser::TEnregUser(const QString& byLogin, QWidget* parent)
    : QDialog(parent), ByLogin(byLogin), m_save(this)
{
    setObjectName(QStringLiteral("EnregUser"));
    // No system close button: the form closes through "&Fermer".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetFormBackground(this);
    setFixedSize(420, 230);

    EditLogin = textEdit(this, "EditLogin", false);
    EditNom = textEdit(this, "EditNom", false);
    LimitToColumn(EditLogin, QStringLiteral("utilisateur.login"));
    LimitToColumn(EditNom, QStringLiteral("utilisateur.nom"));
    EditPassword1 = textEdit(this, "EditPassword1", true);
    EditPassword2 = textEdit(this, "EditPassword2", true);
    LabelMotDePasse1 = NamedLabel(this, QStringLiteral("LabelMotDePasse1"), QStringLiteral("Mot de passe :"));
    LabelMotDePasse2 = NamedLabel(this, QStringLiteral("LabelMotDePasse2"), QStringLiteral("Confirmer mot de passe :"));
    CheckBox1 = new QCheckBox(QStringLiteral("Est un enseignant?"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    BitBtn1 = new QPushButton(QStringLiteral("&Enregistrer"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Login :"), EditLogin);
    fields->addRow(QStringLiteral("Nom :"), EditNom);
    fields->addRow(LabelMotDePasse1, EditPassword1);
    fields->addRow(LabelMotDePasse2, EditPassword2);
    fields->addRow(QString(), CheckBox1);
    LayOutFieldsOverButtons(this, fields, {BitBtn1, BitBtn2});

    connect(BitBtn1, &QPushButton::clicked, this, &TEnregUser::BitBtn1Click);
    // Closing asks UnsavedWorkGuard first, so typed work is dropped only with the user's consent.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (UnsavedWorkGuard::UserAgreesToClose(this))
            reject();
    });
    UnsavedWorkGuard::Watch(this);
}

void TEnregUser::ShowExistingAccount(const QString& login)
{
    // The read comes first: if the account is gone it throws before any widget has changed.
    m_lue = UserAccounts::Read(login);
    // Only the name is tracked, because the login is fixed and the passwords play no part in a
    // rename.
    m_fields = EditedFields({EditNom});
    EditLogin->setText(login);
    EditLogin->setReadOnly(true);
    QPalette tooltipColour = EditLogin->palette();
    // The read-only login takes the tooltip background so that it looks different from the
    // editable name.
    tooltipColour.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    EditLogin->setPalette(tooltipColour);
    EditNom->setText(m_lue->text(QStringLiteral("nom")));
    // Renaming keeps the teacher flag as stored: the box shows it and cannot
    // be ticked, so that nobody expects a change it will not store.
    CheckBox1->setChecked(UserAccounts::IsTeacherAccount(login));
    CheckBox1->setEnabled(false);
    CheckBox1->setToolTip(UserAccounts::TeacherFlagKeptMessage);
    m_fields.Remember();
    // A later call, such as the refill after a failed save, refreshes the values but does not hide
    // the rows or shrink the dialog a second time.
    if (Edit)
        return;
    for (QWidget* passwordWidget :
         {static_cast<QWidget*>(EditPassword1), static_cast<QWidget*>(EditPassword2),
          static_cast<QWidget*>(LabelMotDePasse1), static_cast<QWidget*>(LabelMotDePasse2)}) {
        passwordWidget->hide();
    }
    // The passwords are emptied so that no text typed earlier goes into the input of a rename.
    EditPassword1->clear();
    EditPassword2->clear();
    Edit = true;
    setFixedSize(width(), height() - 52);
}

void TEnregUser::BitBtn1Click()
{
    const QString login = EditLogin->text().trimmed();
    m_save.Run({[this] { save(); },
                [this](const QString&) { accept(); },
                [login](const QString&) {
                    return QStringLiteral("l'utilisateur « %1 » est enregistré.").arg(login);
                },
                {}});
}

void TEnregUser::save()
{
    // The input carries Edit and m_lue along with the typed texts and the teacher box, so the
    // checks and the write see the same snapshot.
    const AccountInput input{EditLogin->text(), EditNom->text(),  EditPassword1->text(),
                             EditPassword2->text(), CheckBox1->isChecked(), Edit, m_lue};
    try {
        // A failed check is shown with the kind its failure carries, and nothing is written; after
        // it, an empty namesake question means there is no namesake, and any answer but Yes stops
        // the save.
        if (const auto failure = UserAccounts::CheckAccount(input)) {
            MessageDialogs::Show(failure->kind, failure->message, MessageButtons::Ok, this);
            return;
        }
        // Staff may be namesakes: asked, never refused.
        if (const QString question = UserAccounts::NamesakeQuestion(input); !question.isEmpty()
            && MessageDialogs::Show(MessageKind::Confirmation, question, MessageButtons::YesNo, this)
                   != MessageAnswer::Yes)
            return;
    } catch (const AppError& error) {
        // Errors raised by the checks are shown and stop the save before anything is written.
        MessageDialogs::Error(error.message(), this);
        return;
    }
    // The same login created at another desk since the check above: the
    // check's own refusal.
    const FormSaveFailure told{
        .errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"),
        .parent = this,
        .duplicateRefusal = UserAccounts::LoginTakenMessage,
        .fields = &m_fields,
        .refill = [this] { ShowExistingAccount(EditLogin->text()); },
        .afterFailure =
            [this] {
                if (m_lue && !m_lue->RereadAfterFailure())
                    reject(); // the account was deleted meanwhile: back to the list as it now stands
            },
    };
    // SaveFromForm returns false once it has handled a failure through told, so the code below
    // runs only after the account is stored.
    if (!SaveFromForm([&] { UserAccounts::Save(input, ByLogin); }, told))
        return;
    PlaySuccessSound();
    accept();
}

#include "moc_EnregUserU.cpp"
