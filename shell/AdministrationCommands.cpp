#include "shell/AdministrationCommands.h"
#include "shell/AccueilU.h"
#include "shell/ApplicationTitle.h"
#include "shell/AttributionDroitsU.h"
#include "shell/EstablishmentSettings.h"
#include "shell/ListeUtilisateursU.h"
#include "platform/ModalForms.h"
#include "shell/ModifPassUserU.h"
#include "shell/ParametresEtablissementU.h"
#include "shell/ReportParameters.h"
#include "shell/UniteParametreEtat.h"
#include "shell/UnitListeParametres.h"
#include "data/UniteCUtilisateur.h"
#include "platform/AppError.h"
#include "platform/MessageDialogs.h"

#include <QComboBox>
#include <QPushButton>

#include <functional>
#include <utility>

namespace {

// Shows a prepared form modally under the application title and its purpose.
void showForm(QDialog& form, const QString& suffix)
{
    form.setWindowTitle(ApplicationTitle() + suffix);
    ShowModal(form);
}

void FichierModifierMotDePasseClick(TAccueil& accueil)
{
    TModifPassUser form(&accueil);
    showForm(form, QStringLiteral(" - Modifier le mot de passe"));
}

void AdministrationUtilisateurConsulterMenuItemClick(TAccueil& accueil)
{
    TListeUtilisateurs form(&accueil);
    // The list enables its buttons from CanEditArchive at every refresh.
    form.RefreshDBGrid();
    showForm(form, QStringLiteral(" - Gestion des utilisateurs"));
}

void AdministrationUtilisateurDroitsClick(TAccueil& accueil)
{
    TAttributionDroitsForm form(&accueil);
    TCUtilisateur::LoadCombobox(form.ComboBoxUtilisateur, accueil.Annee, true, false);
    if (form.ComboBoxUtilisateur->count() == 0) {
        MessageDialogs::Plain(QStringLiteral("Aucun utilisateur n'est enregistré."), &accueil);
        return;
    }
    form.ComboBoxUtilisateur->setCurrentIndex(0);
    form.ComboBoxUtilisateurChange();
    // Neither save button writes to a year that may not be modified.
    form.ButtonEnregistrer->setEnabled(accueil.CanEditArchive);
    form.ButtonEnregistrerCalvorine->setEnabled(accueil.CanEditArchive);
    for (QWidget* tab : form.TabSheets())
        tab->setEnabled(accueil.CanEditArchive);
    showForm(form, QStringLiteral(" - Gestion des droits des utilisateurs"));
}

void Modifierlesparamtres1Click(TAccueil& accueil)
{
    TFormListeParametres form(&accueil);
    form.prefix = QStringLiteral("CALVORINE_");
    form.rafraichgrid();
    showForm(form, QStringLiteral(" - Gestion des paramètres"));
}

void ParametresGlobauxMenuItemClick(TAccueil& accueil)
{
    TParametresEtablissementF form(&accueil);
    const SqlResult configuration = EstablishmentSettings::Read();
    for (QPushButton* button :
         {form.ButtonEnregistrer, form.ButtonChargerLogo, form.ButtonSupprimerLogo})
        button->setEnabled(accueil.AnneeActive);
    form.Fill(configuration, accueil.Annee);
    showForm(form, QStringLiteral(" - Modification des paramètres globaux."));
}

void Paramtredestats1Click(TAccueil& accueil)
{
    TFormParametreEtat form(&accueil);
    form.Fill(ReportParameters::Read());
    showForm(form, QStringLiteral(" -- Paramètres des états"));
}

// A command whose reading of the database failed shows why and opens nothing.
std::function<void()> command(TAccueil& accueil, void (*open)(TAccueil&))
{
    TAccueil* window = &accueil;
    return [window, open] {
        try {
            open(*window);
        } catch (const AppError& error) {
            MessageDialogs::Error(error.message(), window);
        }
    };
}

} // namespace

void RegisterAdministrationCommands(TAccueil& accueil)
{
    const std::pair<const char*, void (*)(TAccueil&)> commands[] = {
        {"FichierModifierMotDePasse", FichierModifierMotDePasseClick},
        {"AdministrationUtilisateurConsulterMenuItem",
         AdministrationUtilisateurConsulterMenuItemClick},
        {"AdministrationUtilisateurDroits", AdministrationUtilisateurDroitsClick},
        {"Modifierlesparamtres1", Modifierlesparamtres1Click},
        {"ParametresGlobauxMenuItem", ParametresGlobauxMenuItemClick},
        {"Paramtredestats1", Paramtredestats1Click},
    };
    for (const auto& [item, open] : commands)
        accueil.SetMenuCommand(QLatin1String(item), command(accueil, open));
}
