#pragma once

class TAccueil;

// Connects the commands of the main menu's items (and so of the side buttons
// that repeat them). The one place where a form's command joins the menu.
void RegisterMainMenuCommands(TAccueil& accueil);
