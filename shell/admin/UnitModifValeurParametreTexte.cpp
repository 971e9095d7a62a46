/*
 * Edits a free-text, whole-number (E) or decimal (R) parameter in a line edit. BitBtn1Click trims
 * the text and checks it against the type through acceptsNumber. It then saves the text directly,
 * unless the parameter is one of the two cancellation-user logins. Those logins also need double
 * authentication while the switch is on, pass through checkedCancellationUser, and are journalled
 * when saved.
 */
#include "shell/admin/UnitModifValeurParametreTexte.h"
#include "data/CVFonctions.h"
#include "fees/payments/engine/DoubleAuthentication.h"
#include "forms/UnitDoubleAuthentication.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "shell/admin/ParameterList.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>

namespace {

// True when the text parses as an int; QString::toInt rejects empty text and numbers outside the
// int range.
bool isWholeNumber(const QString& text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// A decimal number written with a comma or a point, whatever the workstation's settings.
bool isDecimalNumber(const QString& text)
{
    bool ok = false;
    // The comma becomes a point and the C locale parses the result, so both 3,5 and 3.5 read as
    // 3.5.
    QLocale::c().toDouble(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    return ok;
}

} // namespace

TFormModifValeurParametreTexte::TFormModifValeurParametreTexte(QWidget* parent,
                                                               const TParametre& parametre,
                                                               const UserSession& session)
    : ParameterEditorForm(parent, parametre, session)
{
    setObjectName(QStringLiteral("FormModifValeurParametreTexte"));
    EditValeurParametre = new QLineEdit(parametre.GetValeurText(), this);
    EditValeurParametre->setObjectName(QStringLiteral("EditValeurParametre"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Valeur :"), EditValeurParametre);
    ValueArea()->addLayout(fields);
}

bool TFormModifValeurParametreTexte::acceptsNumber(const QString& text)
{
    const QString& type = Parametre.GetTypeParam();
    QString refusal;
    // Type CH, like any type other than E and R, accepts any text.
    if (type == QLatin1String("E") && !isWholeNumber(text))
        refusal = QStringLiteral("Valeur saisie incorrecte\r\nUne valeure entière est requise pour "
                                 "ce paramètre");
    else if (type == QLatin1String("R") && !isDecimalNumber(text))
        refusal = QStringLiteral("Valeur saisie incorrecte\r\nUne valeure réelle est requise pour "
                                 "ce paramètre");
    if (refusal.isEmpty())
        return true;
    PlayFailureSound();
    MessageDialogs::Warning(refusal, this);
    // A refused number puts the stored value back in the edit.
    EditValeurParametre->setText(Parametre.GetValeurText());
    return false;
}

QString TFormModifValeurParametreTexte::checkedCancellationUser(const QString& login)
{
    if (!DoubleAuthentication::IsActiveLogin(Annee(), login)) {
        MessageDialogs::Error(ParameterList::InactiveCancellationUser, this);
        return QString();
    }
    // The partner's key is whichever of the two this parameter is not, so each cancellation user
    // is compared with the other.
    const QString otherKey = Parametre.GetNom() == DoubleAuthentication::User1Key
                                 ? DoubleAuthentication::User2Key
                                 : DoubleAuthentication::User1Key;
    const QString other = TParametre::GetParamValueText(Annee(), otherKey, QString());
    // Refuses the login when it names the same account as the partner's stored login.
    if (DoubleAuthentication::SameAccount(Annee(), other, login)) {
        MessageDialogs::Error(QStringLiteral("Login déjà utilisé"), this);
        return QString();
    }
    return login;
}

void TFormModifValeurParametreTexte::BitBtn1Click()
{
    const QString text = EditValeurParametre->text().trimmed();
    if (!acceptsNumber(text))
        return;
    const QString& nom = Parametre.GetNom();
    // Parameters other than the two cancellation users are saved as typed, with no further checks.
    if (nom != DoubleAuthentication::User1Key && nom != DoubleAuthentication::User2Key) {
        Parametre.SetValeurText(text);
        Save();
        return;
    }
    QString login;
    try {
        // While cancellations need two people, who those two are is changed by both of them.
        if (DoubleAuthentication::IsSwitchedOn(Annee()) && !PassesDoubleAuthentication(this, Annee())) {
            MessageDialogs::Error(ChangeRefusedMessage, this);
            return;
        }
        login = checkedCancellationUser(text);
    } catch (const AppError& error) {
        MessageDialogs::Error(QStringLiteral("Une erreure est survenue\r\n") + error.message(), this);
        return;
    }
    // A refused login empties the parameter; only an accepted one is journalled.
    Parametre.SetValeurText(login);
    // The journal entry records the acting login, the parameter's name and the login kept.
    Save([&] { ParameterList::JournalCancellationUser(Annee(), Login(), nom, login); });
}

#include "moc_UnitModifValeurParametreTexte.cpp"
