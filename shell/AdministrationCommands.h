#pragma once

class TAccueil;

// Connects the main menu's administration commands: users and passwords,
// rights, parameters, establishment identity and report parameters.
void RegisterAdministrationCommands(TAccueil& accueil);
