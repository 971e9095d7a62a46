/*
 * Wires the main window's administration menu entries to the dialogs they open. Each entry is a
 * plain function that builds its dialog under the main window. It prepares the dialog from the
 * window's state, such as login, year, CanEditArchive or AnneeActive, and then shows it modally
 * through showForm. RegisterAdministrationCommands pairs each menu item name with its function and
 * wraps it with command(), which turns an AppError thrown while opening into an error message. The
 * window's state is read at each click, not at registration, so rights changed after a login take
 * effect.
 */
#include "shell/AdministrationCommands.h"
#include "data/entities/UniteCUtilisateur.h"
#include "forms/ApplicationTitle.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "shell/AccueilU.h"
#include "shell/admin/AttributionDroitsU.h"
#include "shell/admin/ListeUtilisateursU.h"
#include "shell/admin/ModifPassUserU.h"
#include "shell/admin/ParametresEtablissementU.h"
#include "shell/admin/UniteParametreEtat.h"
#include "shell/admin/UnitListeParametres.h"
#include "shell/UserSessionOf.h"

#include <QComboBox>
#include <QPushButton>

#include <functional>
#include <utility>

namespace {

// Shows a prepared form modally under the application title and its purpose.
void showForm(QDialog& form, const QString& suffix)
{
    form.setWindowTitle(ApplicationTitle() + suffix);
    // ShowModal returns only when the form closes, so a caller's reads of the form after showForm
    // see what the user did.
    ShowModal(form);
}

void FichierModifierMotDePasseClick(TAccueil& accueil)
{
    TModifPassUser form(accueil.Login, &accueil);
    showForm(form, QStringLiteral(" - Modifier le mot de passe"));
    // The main window keeps the password's digest, never the password.
    if (!form.SavedPasswordDigest.isEmpty())
        accueil.Pass = form.SavedPasswordDigest;
}

void AdministrationUtilisateurConsulterMenuItemClick(TAccueil& accueil)
{
    TListeUtilisateurs form(UserSessionOf(accueil), &accueil);
    // The list enables its buttons from CanEditArchive at every refresh.
    form.RefreshDBGrid();
    showForm(form, QStringLiteral(" - Gestion des utilisateurs"));
}

void AdministrationUtilisateurDroitsClick(TAccueil& accueil)
{
    TAttributionDroitsForm form(accueil.Login, &accueil);
    TCUtilisateur::LoadCombobox(form.ComboBoxUtilisateur, accueil.Annee, true, false);
    // When the year has no users the form is never shown, and only a message appears.
    if (form.ComboBoxUtilisateur->count() == 0) {
        MessageDialogs::Plain(QStringLiteral("Aucun utilisateur n'est enregistré."), &accueil);
        return;
    }
    form.ComboBoxUtilisateur->setCurrentIndex(0);
    // The change handler is called directly so the first user's rights are loaded whether or not
    // setting the index emits a change.
    form.ComboBoxUtilisateurChange();
    // Neither save button writes to a year that may not be modified.
    form.ButtonEnregistrer->setEnabled(accueil.CanEditArchive);
    form.ButtonEnregistrerCalvorine->setEnabled(accueil.CanEditArchive);
    // The tabs are disabled too, so their fields cannot be edited when the year may not be
    // modified.
    for (QWidget* tab : form.TabSheets())
        tab->setEnabled(accueil.CanEditArchive);
    showForm(form, QStringLiteral(" - Gestion des droits des utilisateurs"));
}

void Modifierlesparamtres1Click(TAccueil& accueil)
{
    TFormListeParametres form(UserSessionOf(accueil), &accueil);
    // The prefix is set before rafraichgrid is first called.
    form.prefix = QStringLiteral("CALVORINE_");
    form.rafraichgrid();
    showForm(form, QStringLiteral(" - Gestion des paramètres"));
}

void ParametresGlobauxMenuItemClick(TAccueil& accueil)
{
    TParametresEtablissementF form(&accueil);
    // These three buttons follow AnneeActive, not CanEditArchive as the rights form does, and are
    // set before Open is called.
    for (QPushButton* button :
         {form.ButtonEnregistrer, form.ButtonChargerLogo, form.ButtonSupprimerLogo})
        button->setEnabled(accueil.AnneeActive);
    form.Open(accueil.Annee, accueil.Login);
    showForm(form, QStringLiteral(" - Modification des paramètres globaux."));
}

void Paramtredestats1Click(TAccueil& accueil)
{
    TFormParametreEtat form(UserSessionOf(accueil), &accueil);
    form.Open();
    showForm(form, QStringLiteral(" -- Paramètres des états"));
}

// A command whose reading of the database failed shows why and opens nothing.
std::function<void()> command(TAccueil& accueil, void (*open)(TAccueil&))
{
    // Only the window's address is captured, so the window must outlive the stored command and its
    // state is read when the command runs.
    TAccueil* window = &accueil;
    return [window, open] {
        try {
            open(*window);
        } catch (const AppError& error) {
            // Only AppError is caught here; any other exception leaves the command.
            MessageDialogs::Error(error.message(), window);
        }
    };
}

} // namespace

void RegisterAdministrationCommands(TAccueil& accueil)
{
    // Each pair ties a menu item's name to the function that opens its form.
    const std::pair<const char*, void (*)(TAccueil&)> commands[] = {
        {"FichierModifierMotDePasse", FichierModifierMotDePasseClick},
        {"AdministrationUtilisateurConsulterMenuItem",
         AdministrationUtilisateurConsulterMenuItemClick},
        {"AdministrationUtilisateurDroits", AdministrationUtilisateurDroitsClick},
        {"Modifierlesparamtres1", Modifierlesparamtres1Click},
        {"ParametresGlobauxMenuItem", ParametresGlobauxMenuItemClick},
        {"Paramtredestats1", Paramtredestats1Click},
    };
    // Each function is wrapped by command, so a failed read shows a message instead of leaving the
    // menu handler.
    for (const auto& [item, open] : commands)
        accueil.SetMenuCommand(QLatin1String(item), command(accueil, open));
}
