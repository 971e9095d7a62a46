/*
 * Builds the student forms' session from the main window and joins the two student menu items to
 * their forms. Each command builds the session inside the factory it gives to OpenPreparedForm.
 * The session therefore reflects the window as it is when the form is made, not when the menu was
 * set up.
 */
#include "shell/StudentCommands.h"

#include "shell/AccueilU.h"
#include "shell/PreparedForm.h"
#include "shell/UserSessionOf.h"
#include "students/record/ConsultElvU.h"
#include "students/record/enregelvU.h"
#include "students/record/StudentSession.h"

#include <QAction>
#include <QLabel>

namespace {

QPixmap pictureOf(const QLabel* label)
{
    // A missing label gives an empty picture, so an absent widget is never dereferenced.
    return label ? label->pixmap() : QPixmap();
}

} // namespace

StudentSession StudentSessionOf(const TAccueil& accueil)
{
    StudentSession session;
    // The shared user part is assigned through the base-class reference; the student-only fields
    // are set after it.
    static_cast<UserSession&>(session) = UserSessionOf(accueil);
    // False when the menu item does not exist, so a missing item reads as hidden.
    session.NouveauVisible
        = accueil.ScolariteEleveNouveauMenuItem && accueil.ScolariteEleveNouveauMenuItem->isVisible();
    session.Photo = pictureOf(accueil.Photo);
    session.Image1 = pictureOf(accueil.Image1);
    session.ImageLogoModule = pictureOf(accueil.ImageLogoModule);
    return session;
}

void RegisterStudentCommands(TAccueil& accueil)
{
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QStringLiteral("ScolariteEleveNouveauMenuItem"), [window] {
        OpenPreparedForm(window, [window] {
            return TEnregElv::Create(window, StudentSessionOf(*window), 1,
                                     QStringLiteral(" - Enregistrer un nouvel élève"));
        });
    });
    accueil.SetMenuCommand(QStringLiteral("ScolariteEleveConsulterMenuItem"), [window] {
        OpenPreparedForm(window, [window] { return TConsultElv::Create(window, StudentSessionOf(*window)); });
    });
}
