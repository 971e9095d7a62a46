/*
 * Registers the structure commands on the main window and checks what each menu item opens. It
 * checks the form class and caption for each item, the series list's writability when the archive
 * cannot be edited, and an error message when the year connection points at a missing database.
 * open() installs a hook through onNextForm that captures the next form shown, then runs the menu
 * command by its object name.
 */
#include "shell/AccueilU.h"
#include "shell/structure/FormBanque.h"
#include "shell/structure/StructureFixture.h"
#include "shell/structure/UniteExamen.h"
#include "shell/structure/UniteSalle.h"
#include "shell/structure/UniteSerie.h"
#include "shell/structure/UnitFormLangue.h"
#include "shell/structure/UnitFormSection.h"
#include "shell/structure/UnitManageClasse.h"
#include "shell/structure/UnitManageNiveau.h"
#include "shell/StructureCommands.h"

#include <QPushButton>

namespace {

class StructureCommandsTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        // The commands are registered after the fixture has created accueil.
        RegisterStructureCommands(*accueil);
    }

    // The form a menu item opens, as the handler saw it.
    struct Opened {
        QString className;
        QString caption;
    };

    Opened open(const QString& item)
    {
        Opened opened;
        // The hook records the meta-object's class name and the window title. If no form is shown,
        // both fields stay empty.
        onNextForm([&opened](QDialog& form) {
            opened.className = QString::fromLatin1(form.metaObject()->className());
            opened.caption = form.windowTitle();
        });
        accueil->RunMenuCommand(item);
        return opened;
    }
};

TEST_F(StructureCommandsTest, EachMenuItemOpensItsFormWithItsCaption)
{
    // Each expected caption is this title followed by the command's own suffix.
    const QString title = QStringLiteral("ORVANE Calvorine 2019");
    const struct {
        const char* item;
        const char* form;
        const char* suffix;
    } commands[] = {
        {"FichierNiveauMenuItem", "TFormManageNiveau", " - Gestion des niveaux"},
        {"FichierClasseMenuItem", "TFormManageClasse", " - Gestion des classes"},
        {"FichierSalleMenuItem", "TFormSalle", " - Gestion des salles de classe"},
        {"MenuScolariteBanques", "TFBanque", " - Banques/Caisses"},
        {"ParametresParExamensSeriesSeriesMenuItem", "TFormSerie", " -- Serie d'examens"},
        {"ParametresParExamensSeriesExamensMenuItem", "TFormExamen", " - Gestion des examens"},
        {"ParamtrerlesdiffrentesLangues1", "TFormLangue", " - Gestion des Langues"},
        {"ParamtrerlesdiffrentesSections1", "TFormSection", " - Gestion des Sections"},
    };
    for (const auto& command : commands) {
        const Opened opened = open(QString::fromLatin1(command.item));
        EXPECT_EQ(opened.className, command.form) << command.item;
        EXPECT_EQ(opened.caption, title + QString::fromUtf8(command.suffix)) << command.item;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StructureCommandsTest, TheSeriesListFromTheMenuFollowsTheYearsWritability)
{
    accueil->CanEditArchive = false;
    bool writable = true;
    // The series list must open with Origine 0, and with BitBtn1 disabled while the archive cannot
    // be edited.
    onNextForm([&writable](QDialog& form) {
        auto& list = dynamic_cast<TFormSerie&>(form);
        EXPECT_EQ(list.Origine, 0);
        writable = list.BitBtn1->isEnabled();
    });
    accueil->RunMenuCommand("ParametresParExamensSeriesSeriesMenuItem");
    EXPECT_FALSE(writable);
}

TEST_F(StructureCommandsTest, AFailingCommandShowsTheServersMessage)
{
    // The year connection pointed at a database that does not exist.
    ConnectionSettings missing = TestServer::instance().settings(YearDatabase);
    missing.database = QStringLiteral("bd_1900_1901");
    // After repointing, the command shows no form and the server's failure surfaces as one error
    // message.
    dataModule->ConfigureYearConnection(missing);
    accueil->RunMenuCommand("FichierSalleMenuItem");
    EXPECT_EQ(formsShown(), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().kind, MessageKind::Error);
}

} // namespace
