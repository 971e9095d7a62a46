/*
 * Drives the main window's student menu commands. SetUp gives a TAccueil a year, a login, the
 * archive-edit flag and one right, then registers the student commands on it. The test checks that
 * StudentSessionOf copies that context and that each menu item opens its modal form set up from
 * it.
 */
#include "shell/AccueilU.h"
#include "shell/StudentCommands.h"
#include "students/record/ConsultElvU.h"
#include "students/record/enregelvU.h"
#include "students/StudentFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace {

class StudentCommandsTest : public StudentFixture {
protected:
    void SetUp() override
    {
        StudentFixture::SetUp();
        window = std::make_unique<TAccueil>();
        window->SetYear(Year, true);
        window->Login = "secretaire";
        window->CanEditArchive = true;
        window->Droits = {"ELEVE_MODIFICATION"};
        RegisterStudentCommands(*window);
    }

    void TearDown() override
    {
        // Destroys the window before the database fixture is torn down.
        window.reset();
        StudentFixture::TearDown();
    }

    // Runs a menu command whose form is modal, looking at the form once shown.
    template <typename Form>
    void runCommand(const QString& item, const std::function<void(Form*)>& look)
    {
        bool seen = false;
        // Queued before RunMenuCommand, which blocks while its modal form runs, so this fires
        // inside that form's event loop; rejecting the form lets RunMenuCommand return.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
            seen = form != nullptr;
            if (form) {
                look(form);
                form->reject();
            }
        });
        window->RunMenuCommand(item);
        EXPECT_TRUE(seen) << item.toStdString();
    }

    std::unique_ptr<TAccueil> window;
};

TEST_F(StudentCommandsTest, MenuCommandsOpenTheStudentFormsWithTheUsersContext)
{
    const StudentSession session = StudentSessionOf(*window);
    EXPECT_EQ(session.Annee, Year);
    EXPECT_EQ(session.Login, "secretaire");
    EXPECT_TRUE(session.CanEditArchive);
    EXPECT_EQ(session.NouveauVisible, window->ScolariteEleveNouveauMenuItem->isVisible());

    runCommand<TEnregElv>("ScolariteEleveNouveauMenuItem", [](TEnregElv* form) {
        EXPECT_EQ(form->Appel, 1);
        EXPECT_TRUE(form->windowTitle().endsWith(" - Enregistrer un nouvel élève"));
        // The fixture creates exactly one section.
        EXPECT_EQ(form->ComboBoxSection->count(), 1);
    });
    runCommand<TConsultElv>("ScolariteEleveConsulterMenuItem", [](TConsultElv* form) {
        EXPECT_TRUE(form->windowTitle().endsWith(" - Gestion des élèves"));
        EXPECT_TRUE(form->BitBtnModifier->isEnabled());
        // window->Droits lists only ELEVE_MODIFICATION, so Modifier is expected enabled and
        // Supprimer disabled, even though the fixture grants deletion in the database.
        EXPECT_FALSE(form->BitBtnSupprimer->isEnabled());
    });
}

} // namespace
