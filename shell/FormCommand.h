#pragma once

#include "shell/AccueilU.h"
#include "shell/PreparedForm.h"
#include "shell/StudentCommands.h"
#include "students/record/StudentSession.h"

#include <memory>

// Connects a menu item to a form built on the logged-in user's session (as
// the student forms read it; the others take its user part), handed to
// `prepare` for the opener's preparation, then shown modally.
template <typename Form, typename Prepare>
void RegisterFormCommand(TAccueil& accueil, const char* item, Prepare prepare)
{
    TAccueil* window = &accueil;
    accueil.SetMenuCommand(QString::fromLatin1(item), [window, prepare] {
        OpenPreparedForm(window, [window, prepare] {
            auto form = std::make_unique<Form>(StudentSessionOf(*window), window);
            prepare(*form);
            return form;
        });
    });
}

// The same for a form whose preparation is its Prepare().
template <typename Form>
void RegisterFormCommand(TAccueil& accueil, const char* item)
{
    RegisterFormCommand<Form>(accueil, item, [](Form& form) { form.Prepare(); });
}
