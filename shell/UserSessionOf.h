#pragma once

#include "data/UserSession.h"

class TAccueil;

// The logged-in user's context, read from the main window at each command.
UserSession UserSessionOf(const TAccueil& accueil);
