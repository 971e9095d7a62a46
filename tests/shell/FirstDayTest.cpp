#include "data/KVDataModuleU.h"
#include "shell/AccueilU.h"
#include "shell/ShellFixture.h"
#include "shell/Upassword.h"
#include "shell/admin/AttributionDroitsU.h"
#include "data/RightsCatalogue.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// A new school on an empty server follows the road the README gives, from the
// wizard to the payment form, using only the menus and the rights it names.
class FirstDayTest : public ShellFixture {
protected:
    // A menu item by the captions a user reads ("Scolarité", "Elève", "Nouveau");
    // null when a caption along the way is missing, hidden or disabled.
    QAction* reachable(const QStringList& path) const
    {
        QList<QAction*> actions = accueil->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& caption : path) {
            found = nullptr;
            for (QAction* action : actions) {
                if (action->text().remove(QLatin1Char('&')).trimmed() == caption) {
                    found = action;
                    break;
                }
            }
            if (!found || !found->isVisible() || !found->isEnabled())
                return nullptr;
            actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
        }
        return found;
    }

    // The class of the form a menu item opens (closed at once); empty when none opens.
    QString formOpenedBy(const QStringList& path)
    {
        QAction* item = reachable(path);
        if (!item)
            return QStringLiteral("(out of reach)");
        const qsizetype before = driver.classes.size();
        item->trigger();
        return driver.classes.size() > before ? driver.classes.last() : QString();
    }

    // Ticks, in the rights editor, the box of a caption on a page ("Bases",
    // or "ORVANE Calvorine" and its inner tab "Versements").
    static void tick(QDialog* form, const QString& tab, const QString& inner, const QString& caption)
    {
        for (const RightBox& box : RightBoxes()) {
            const RightsPage& page = RightsPages().at(box.page);
            if (page.tabCaption == tab && page.innerCaption == inner && box.caption == caption) {
                auto* check = Child<QCheckBox>(form, box.objectName);
                if (check && !check->isChecked())
                    check->click();
                return;
            }
        }
        ADD_FAILURE() << "no box " << caption.toStdString() << " on " << tab.toStdString();
    }

    ModalDriver driver;
};

TEST_F(FirstDayTest, TheReadmesRoadReachesEveryStepWithTheRightsItNames)
{
    // 1. The wizard, then the administrator it created logs in.
    startOnEmptyServer({"Collège Neuf", "Discipline", "Sudville", "233 10 20", "premier"});
    login("admin", "premier");
    ASSERT_TRUE(accueil->isVisible());

    // 2. The rights the README lists, ticked in the rights editor.
    ASSERT_NE(reachable({"Administration", "Utilisateur", "Droits"}), nullptr);
    driver.then([](QDialog* form) {
        tick(form, "Bases", "", "Gestion des sections");
        tick(form, "Bases", "", "Gestion des niveaux");
        tick(form, "Bases", "", "Gestion des classes");
        tick(form, "Elèves", "", "Ajout");
        tick(form, "ORVANE Calvorine", "Versements", "Création des frais exigibles");
        tick(form, "ORVANE Calvorine", "Versements", "Réaliser un versement");
        tick(form, "ORVANE Calvorine", "Paramètres", "Paramètres des frais par niveau");
        tick(form, "Autres Privillèges", "", "Paramètres globaux");
        static_cast<TAttributionDroitsForm*>(form)->ButtonEnregistrerCalvorine->click();
    });
    reachable({"Administration", "Utilisateur", "Droits"})->trigger();
    ASSERT_EQ(driver.pending(), 0);
    reachable({"Fichier", "Déconnexion"})->trigger();
    login("admin", "premier");
    ASSERT_TRUE(accueil->isVisible());

    // 3 to 9: every menu item the README names is there and opens its form.
    // The structure steps 4 and 5 save (their forms have their own tests) is
    // written directly once their forms were reached: the fee steps need it.
    struct Step {
        QStringList path;
        const char* form;
    };
    const auto walk = [this](const QList<Step>& steps) {
        for (const Step& step : steps)
            EXPECT_EQ(formOpenedBy(step.path), step.form) << step.path.join(" > ").toStdString();
    };
    walk({
        {{"Paramètres", "Paramètres globaux de l'établissement"}, "TParametresEtablissementF"},
        {{"Paramètres", "Paramétrer les différentes Langues"}, "TFormLangue"},
        {{"Paramètres", "Paramétrer les différentes Sections"}, "TFormSection"},
        {{"Fichier", "Niveau"}, "TFormManageNiveau"},
        {{"Fichier", "Classe"}, "TFormManageClasse"},
    });
    // The new year's rows its forms would store, loaded at once.
    const WriteOutsideSave loading(TKVDataModule::KVSQLConnection, OutsideSave::TestFixtures);
    SqlRunner school = KVDataModule->Year();
    school.run("INSERT INTO langue (id, code, libelle) VALUES (1, 'FR', 'Français')");
    school.run("INSERT INTO section (id, code, libelle, id_langue) VALUES (1, 'FR', 'Francophone', 1)");
    school.run("INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1)");
    school.run("INSERT INTO classe (code, lib, niv, id_langue) VALUES ('6A', 'Sixième A', '6E', 1)");
    walk({
        {{"Scolarité", "Gestion des Frais"}, "TFormConsultFrais"},
        {{"Paramètres", "Paramétrer les frais par niveau"}, "TFormParametrageFraisParNiveau"},
        {{"Administration", "Utilisateur", "Autorisations Versement"}, "TFormAuthVersement"},
        {{"Scolarité", "Elève", "Nouveau"}, "TEnregElv"},
        {{"Scolarité", "Versement", "Nouveau pour un élève"}, "TListInsc"},
    });
    EXPECT_EQ(messageTexts(), QStringList({"PARAMETRES ENREGISTRES AVEC SUCCES",
                                           "Êtes-vous sûr de vouloir vous déconnecter?"}));
}

} // namespace
