#pragma once

class TAccueil;

// Connects the main menu's expense commands and the periodic financial balance.
void RegisterExpenseCommands(TAccueil& accueil);
