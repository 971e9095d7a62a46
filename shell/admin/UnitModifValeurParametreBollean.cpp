/*
 * Edits a yes/no parameter, stored as the text 1 or 0, with a two-choice radio group. BitBtn1Click
 * goes through switchedOnValue or mayTurnOff, which add checks only for the double-authentication
 * switch, before the base class Save writes the value.
 */
#include "shell/admin/UnitModifValeurParametreBollean.h"
#include "fees/payments/engine/DoubleAuthentication.h"
#include "forms/UnitDoubleAuthentication.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/RadioGroupBox.h"

#include <QVBoxLayout>

namespace {

// Indices of the radio choices, in the order the group's captions are given.
enum Choice { Yes, No };

} // namespace

TFormModifValeurParametreBollean::TFormModifValeurParametreBollean(QWidget* parent,
                                                                   const TParametre& parametre,
                                                                   const UserSession& session)
    : ParameterEditorForm(parent, parametre, session)
{
    setObjectName(QStringLiteral("FormModifValeurParametreBollean"));
    RadioGroup1 = new RadioGroupBox(QStringLiteral("Valeur du paramètre"),
                                    {QStringLiteral("Oui/Vrai"), QStringLiteral("Non/Faux")},
                                    Qt::Horizontal, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    const QString& value = parametre.GetValeurText();
    // A stored value other than 1 or 0 leaves neither choice selected (index -1), so saving then
    // asks for a choice.
    RadioGroup1->SetItemIndex(value == QLatin1String("1")   ? Yes
                              : value == QLatin1String("0") ? No
                                                            : -1);
    ValueArea()->addWidget(RadioGroup1);
}

// For the double-authentication switch, returns 1 only when both cancellation users of the year
// are set. Otherwise it shows the error and returns 0, so the save still happens but leaves the
// switch off.
QString TFormModifValeurParametreBollean::switchedOnValue()
{
    if (Parametre.GetNom() != DoubleAuthentication::SwitchKey)
        return QStringLiteral("1");
    if (TParametre::GetParamValueText(Annee(), DoubleAuthentication::User1Key, QString()).isEmpty()
        || TParametre::GetParamValueText(Annee(), DoubleAuthentication::User2Key, QString())
               .isEmpty()) {
        MessageDialogs::Error(
            QStringLiteral("Impossible d'activer la double authentification pour l'anulation d'un "
                           "reçu de versement\r\nVeuillez d'abord définir les utilisateurs"),
            this);
        return QStringLiteral("0");
    }
    return QStringLiteral("1");
}

bool TFormModifValeurParametreBollean::mayTurnOff()
{
    // Turning off needs both passwords only when the stored switch is on now; for any other
    // parameter, or a switch already off, it passes at once.
    if (Parametre.GetNom() != DoubleAuthentication::SwitchKey
        || TParametre::GetParamValueText(Annee(), DoubleAuthentication::SwitchKey, QString())
               != QLatin1String("1"))
        return true;
    if (PassesDoubleAuthentication(this, Annee()))
        return true;
    MessageDialogs::Error(QStringLiteral("Impossible de désactiver la double authentification."),
                          this);
    return false;
}

void TFormModifValeurParametreBollean::BitBtn1Click()
{
    const int choice = RadioGroup1->ItemIndex();
    if (choice < 0) {
        MessageDialogs::Warning(QStringLiteral("Aucun choix effectué"), this);
        return;
    }
    try {
        if (choice == Yes) {
            Parametre.SetValeurText(switchedOnValue());
        } else {
            // A refused turn-off returns before the value is set, so nothing is saved.
            if (!mayTurnOff())
                return;
            Parametre.SetValeurText(QStringLiteral("0"));
        }
    } catch (const AppError& error) {
        MessageDialogs::Error(QStringLiteral("Une erreure est survenue\r\n") + error.message(), this);
        return;
    }
    Save();
}

#include "moc_UnitModifValeurParametreBollean.cpp"
