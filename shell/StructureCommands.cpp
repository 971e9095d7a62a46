/*
 * Joins the school-structure forms and the printed lists to the main menu. Every command runs
 * through guarded, so an AppError ends only that command, with a message. Each click builds a new
 * form on the stack with the session of the moment and shows it modally; the list commands pass
 * the current year to the MainWindowPrintedLists functions.
 */
#include "shell/StructureCommands.h"
#include "forms/ApplicationTitle.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalForms.h"
#include "shell/AccueilU.h"
#include "shell/MainWindowPrintedLists.h"
#include "shell/structure/FormBanque.h"
#include "shell/structure/UniteExamen.h"
#include "shell/structure/UniteSalle.h"
#include "shell/structure/UniteSerie.h"
#include "shell/structure/UnitFormLangue.h"
#include "shell/structure/UnitFormSection.h"
#include "shell/structure/UnitManageClasse.h"
#include "shell/structure/UnitManageNiveau.h"
#include "shell/UserSessionOf.h"

#include <functional>

namespace {

// A command's failure (the database unreachable, a query refused) is shown
// and the command ends; nothing else is left open.
void guarded(const std::function<void()>& command)
{
    // Only AppError is caught; any other exception leaves the command.
    try {
        command();
    } catch (const AppError& error) {
        // Shown without a parent widget.
        MessageDialogs::Error(error.message());
    }
}

// Creates the form for one use with the session of the moment, captions it
// and shows it modally.
template <typename Form>
void openForm(TAccueil& accueil, const QString& suffix)
{
    guarded([&] {
        // The session is read at each click, so a command registered at start-up uses whoever is
        // logged in at that moment.
        Form form(UserSessionOf(accueil), &accueil);
        form.setWindowTitle(ApplicationTitle() + suffix);
        ShowModal(form);
    });
}

void openSeries(TAccueil& accueil)
{
    guarded([&] {
        // The series form's constructor takes different arguments, which is why it has its own
        // opener instead of openForm.
        TFormSerie form(0, accueil.CanEditArchive, UserSessionOf(accueil).Login, &accueil);
        form.setWindowTitle(ApplicationTitle() + QStringLiteral(" -- Serie d'examens"));
        ShowModal(form);
    });
}

using PrintCommand = void (*)(const QString&, QWidget*);

void print(TAccueil& accueil, PrintCommand command)
{
    // The year is read when the command runs, not when it is registered.
    guarded([&] { command(accueil.Annee, &accueil); });
}

} // namespace

void RegisterStructureCommands(TAccueil& accueil)
{
    TAccueil* window = &accueil;
    // Every command captures the window's pointer, so the window must outlive its menu commands.
    const auto form = [window](const char* item, void (*open)(TAccueil&, const QString&), const char* suffix) {
        // The caption is converted from UTF-8 once, when the command is registered.
        const QString caption = QString::fromUtf8(suffix);
        window->SetMenuCommand(QLatin1String(item), [window, open, caption] { open(*window, caption); });
    };
    form("FichierNiveauMenuItem", &openForm<TFormManageNiveau>, " - Gestion des niveaux");
    form("FichierClasseMenuItem", &openForm<TFormManageClasse>, " - Gestion des classes");
    form("FichierSalleMenuItem", &openForm<TFormSalle>, " - Gestion des salles de classe");
    form("MenuScolariteBanques", &openForm<TFBanque>, " - Banques/Caisses");
    form("ParametresParExamensSeriesExamensMenuItem", &openForm<TFormExamen>, " - Gestion des examens");
    form("ParamtrerlesdiffrentesLangues1", &openForm<TFormLangue>, " - Gestion des Langues");
    form("ParamtrerlesdiffrentesSections1", &openForm<TFormSection>, " - Gestion des Sections");
    accueil.SetMenuCommand(QStringLiteral("ParametresParExamensSeriesSeriesMenuItem"),
                           [window] { openSeries(*window); });

    const auto list = [window](const char* item, PrintCommand command) {
        window->SetMenuCommand(QLatin1String(item), [window, command] { print(*window, command); });
    };
    list("Listedesclasses1", &MainWindowPrintedLists::Listedesclasses1Click);
    list("Listedesniveaux1", &MainWindowPrintedLists::Listedesniveaux1Click);
    list("Listedesfrais1", &MainWindowPrintedLists::Listedesfrais1Click);
    list("Charges1", &MainWindowPrintedLists::Charges1Click);
    list("Listedesbanques1", &MainWindowPrintedLists::Listedesbanques1Click);
}
